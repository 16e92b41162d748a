// Loads and their retry gaps, the two banners, the factory and the network clients.
#include <gtest/gtest.h>

#include <limits>

#include "AdUnitsFixture.h"
#include "engine/core/Log.h"
#include "monetization/clients/AdmobClient.h"
#include "monetization/clients/ApplovinAdClient.h"
#include "monetization/units/AdUnitTimings.h"

namespace adunits_test {
namespace {

// No failure means no gap, and n failures give 2^(n-1) seconds: 1 after the first, 32 after the
// sixth, 64 after the seventh. The eighth would give 128 but is held at 64.
TEST_F(AdUnitsTest, RetryGapsDoubleFromTheMinimumUpToTheCap) {
  const AdUnitTimings timings;
  const std::vector<float> expected{0, 1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 0; failures < int(expected.size()); ++failures)
    EXPECT_EQ(timings.RetryGapAfter(failures), expected[failures]) << failures << " failures in a row";
}

// A caller that retries at once after every failure (the price floors) gets one request per gap.
TEST_F(AdUnitsTest, AFailingUnitWaitsItsGapAndManyLoadsDuringTheGapMakeOne) {
  auto unit = AdUnitFactory::CreateAdUnit(EAdNetwork::Admob, EAdUnitType::Interstitial, "inter");
  int failures = 0;
  // A failure listener hears one answer only, so it registers itself again before loading. The two
  // Load calls in a row must still end in a single request.
  std::function<void()> retry = [&] {
    ++failures;
    AdStatic::OnFailedToLoad(unit.get(), retry);
    unit->Load();
    unit->Load();
  };
  AdStatic::OnFailedToLoad(unit.get(), retry);
  unit->Load();
  // The first Load makes request 1, and each of the three failures leads to one more after its
  // gap, so four have been made when the loop ends.
  for (float gap : {1.0f, 2.0f, 4.0f}) {
    Frames();
    ASSERT_TRUE(admob->AnswerLatestLoad(false));
    const int before = admob->Requests("inter");
    // For the 1 s gap this checks at 0.5 s and then at 1.25 s, one frame past the end; the other
    // gaps are bracketed in the same way.
    Seconds(gap - 0.5f);
    EXPECT_EQ(admob->Requests("inter"), before) << "inside the " << gap << " s gap";
    Seconds(0.75f);
    EXPECT_EQ(admob->Requests("inter"), before + 1) << "after the " << gap << " s gap";
  }
  EXPECT_EQ(failures, 3);
  ASSERT_TRUE(admob->AnswerLatestLoad(true));
  // Sent at once as request 5, although an ad is ready and no time has passed. Had the three
  // failures still counted, this load would have had to wait.
  unit->Load();
  EXPECT_EQ(admob->Requests("inter"), 5) << "a success clears the gap";
}

TEST_F(AdUnitsTest, ALoadThatNeverHearsBackFailsAndTheNextLoadIsAnsweredByItsOwnAnswer) {
  AdUnitTimings::Current().loadTimeoutSeconds = 5;
  auto unit = AdUnitFactory::CreateAdUnit(EAdNetwork::Applovin, EAdUnitType::Rewarded, "r");
  int failed = 0;
  AdStatic::OnFailedToLoad(unit.get(), [&] { ++failed; });
  unit->Load();
  unit->Load();
  EXPECT_EQ(applovin->Requests("r"), 1) << "a load waiting for its answer is not repeated";
  Seconds(5.5f);
  EXPECT_EQ(failed, 1) << "a network that never answers fails the load";
  // The fake network now holds an ad for "r", but the unit must go by its own loads and not by
  // what the network has.
  applovin->AnswerLatestLoad(true);
  EXPECT_FALSE(unit->IsReady()) << "the late answer belongs to a load given up";

  // One failure leaves a gap of 1 s, so two seconds are enough.
  Seconds(2);
  // The first listener was used up by the timeout, so the second failure needs a new one.
  AdStatic::OnFailedToLoad(unit.get(), [&] { ++failed; });
  unit->Load();
  EXPECT_EQ(applovin->Requests("r"), 2) << "the gap after the given-up load is over";
  applovin->AnswerLatestLoad(false);
  // Heard without running a frame, since this answer came from outside the Load call.
  EXPECT_EQ(failed, 2);
  EXPECT_FALSE(unit->IsReady());
}

// Follows one banner through three requests: one that fails, the banner's own retry, and a reload
// while it is hidden. Whether it shows after a load depends on the last Hide or Show, not on the
// load alone.
TEST_F(AdUnitsTest, AnAdmobBannerShowsOnLoadStaysHiddenWhenHiddenAndReloadsAfterFailures) {
  auto unit = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Admob, EAdUnitType::Banner, "banner", EBannerPosition::Top);
  auto* banner = dynamic_cast<IBanner*>(unit.get());
  ASSERT_NE(banner, nullptr);
  unit->Load();
  EXPECT_EQ(admob->loads.back().extras.at("collapsible"), "top");
  admob->AnswerLatestLoad(false);
  Seconds(5.5f);
  EXPECT_EQ(admob->Requests("banner"), 2) << "a failed banner loads again after 5 s";
  admob->AnswerLatestLoad(true);
  // Nobody called Show: the first successful load puts the banner on screen.
  EXPECT_TRUE(banner->IsBannerShowing());
  EXPECT_EQ(banner->GetBannerHeight(), 150);
  banner->Hide();
  // Takes effect with the next request, which must leave the "collapsible" extra out altogether.
  dynamic_cast<ICollapsibleBanner*>(unit.get())->SetBannerCollapsed(false);
  unit->Load();
  EXPECT_EQ(admob->loads.back().extras.count("collapsible"), 0u);
  admob->AnswerLatestLoad(true);
  EXPECT_FALSE(banner->IsBannerShowing()) << "a reload keeps a hidden banner hidden";
  EXPECT_EQ(admob->Count("show-banner:banner"), 1);
  unit->Show();
  EXPECT_TRUE(banner->IsBannerShowing());

  admob->bannerCallbacks.at("banner").onClicked();
  // A click on the banner also blocks app-open ads.
  EXPECT_TRUE(AdStatic::IsBlockingAppOpen());
  EXPECT_EQ(TrackRecords("_click").size(), 1u);
}

TEST_F(AdUnitsTest, AnApplovinBannerKeepsOneViewAndCreatesItOnShow) {
  auto unit = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Applovin, EAdUnitType::Banner, "max-banner");
  // Show comes before any load, so it has to create the view itself. The Load after it finds that
  // view and sends no second request.
  unit->Show();
  unit->Load();
  ASSERT_EQ(applovin->Requests("max-banner"), 1);
  EXPECT_EQ(applovin->loads.back().extras.at("adaptive_banner"), "true");
  applovin->AnswerLatestLoad(true);
  EXPECT_TRUE(dynamic_cast<IBanner*>(unit.get())->IsBannerShowing());
  unit->Destroy();
  unit->Load();
  EXPECT_EQ(applovin->Requests("max-banner"), 2) << "a destroyed view is created again";
}

// The test calls Load once; the second request has to come from the banner itself. One frame after
// the failure is inside the 1 s gap, and 1.25 s more is past it.
TEST_F(AdUnitsTest, AFailedApplovinBannerLoadsAgainAfterItsGap) {
  auto unit = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Applovin, EAdUnitType::Banner, "max-banner");
  unit->Load();
  applovin->AnswerLatestLoad(false);
  Frames();
  EXPECT_EQ(applovin->Requests("max-banner"), 1);
  Seconds(1.25f);
  EXPECT_EQ(applovin->Requests("max-banner"), 2);
}

// The network may answer after the unit is gone (a scene's units released at a reset): nothing
// of the unit is touched any more.
TEST_F(AdUnitsTest, AReleasedUnitIgnoresTheAnswersItsNetworkStillHolds) {
  int heard = 0;
  {
    auto unit = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Admob, EAdUnitType::Rewarded, "r");
    unit->Load();
    admob->AnswerLatestLoad(true);
    AdStatic::OnClosed(unit->Show("p"), [&] { ++heard; });
    // Left without an answer on purpose, so that the network still holds a load when the unit is
    // released.
    unit->Load();
    auto banner = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Admob, EAdUnitType::Banner, "b");
    banner->Load();
    // Answers the banner's load, which is the latest one open; the rewarded load stays pending.
    admob->AnswerLatestLoad(true);
  }
  const auto show = admob->shows.back().callbacks;
  show.onDisplayed();
  show.onRewardEarned();
  show.onPaid({});
  show.onClosed();
  // This is now the rewarded unit's pending load.
  admob->AnswerLatestLoad(false);
  admob->bannerCallbacks.at("b").onClicked();
  // Longer than the longest retry gap of 64 s, so a retry left over from the failed load would
  // have come due.
  Seconds(70);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());
}

TEST_F(AdUnitsTest, TheSharedStateStartsAsAFreshProcessHasIt) {
  // The lowest float lies far before any game time, so a wait counted from it is already over.
  EXPECT_EQ(AdStatic::GetLastTimeShowAds(), std::numeric_limits<float>::lowest());
  EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());
  EXPECT_FALSE(AdStatic::IsBlockingAppOpen());
  std::vector<bool> told;
  const int listener = AdStatic::RegisterAdsShowingEvent([&](bool showing) { told.push_back(showing); });
  AdStatic::InvokeAdsShowingEvent(true);
  AdStatic::UnRegisterAdsShowingEvent(listener);
  AdStatic::InvokeAdsShowingEvent(false);
  // The listener hears the event sent while it was registered and not the one after its removal.
  EXPECT_EQ(told, std::vector<bool>{true});
  AdStatic::BlockAppOpen(true);
  AdStatic::BlockAppOpen(true);
  AdStatic::BlockAppOpen(false);
  EXPECT_FALSE(AdStatic::IsBlockingAppOpen()) << "blocks do not stack";
}

// CreateAdUnit returns null for banner and app-open on each network, though CreateAnyAdUnit makes
// some of them, such as AdMob's. Callers therefore have to expect null.
TEST_F(AdUnitsTest, TheFactoryMakesInterstitialAndRewardedUnitsOnly) {
  eng::LogCapture log;
  for (EAdNetwork network : {EAdNetwork::Applovin, EAdNetwork::Admob, EAdNetwork::Fairbid}) {
    for (EAdUnitType type : {EAdUnitType::Interstitial, EAdUnitType::Rewarded}) {
      auto unit = AdUnitFactory::CreateAdUnit(network, type, "id-1");
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->GetAdNetwork(), network);
      EXPECT_EQ(unit->GetAdUnitType(), type);
      EXPECT_EQ(unit->Id(), "id-1");
      EXPECT_EQ(dynamic_cast<IRewardedUnit*>(unit.get()) != nullptr, type == EAdUnitType::Rewarded);
    }
    for (EAdUnitType type : {EAdUnitType::Banner, EAdUnitType::AppOpen}) {
      EXPECT_EQ(AdUnitFactory::CreateAdUnit(network, type, "id-1"), nullptr);
    }
  }
  // A value outside the enumerators must give null as well.
  EXPECT_EQ(AdUnitFactory::CreateAdUnit(EAdNetwork(7), EAdUnitType::Interstitial, "x"), nullptr);
  EXPECT_TRUE(log.ContainsFragment("'type'"));
  EXPECT_EQ(AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Fairbid, EAdUnitType::AppOpen, "x"), nullptr);
  auto interstitial = AdUnitFactory::CreateAdUnit(EAdNetwork::Admob, EAdUnitType::Interstitial, "x");
  // Registering hands the unit back so that calls can be chained. This holds even for a claim on a
  // unit that can never be claimed, and a null unit comes back as null.
  EXPECT_EQ(AdStatic::OnClaimed(interstitial.get(), [] {}), interstitial.get());
  EXPECT_EQ(AdStatic::OnClosed(nullptr, [] {}), nullptr);
}

TEST_F(AdUnitsTest, AdmobStartsOncePerProcessAndRetriesAStartWithoutAStatus) {
  eng::LogCapture log;
  int done = 0;
  AdmobClient client({{}, false, {"test-device"}});
  client.Init([&] { ++done; });
  ASSERT_EQ(admob->initAnswers.size(), 1u);
  EXPECT_EQ(admob->inits[0].testDeviceIds, std::vector<std::string>{"test-device"});
  // A failed start is not passed on to the caller, which goes on waiting while the client tries
  // again by itself.
  admob->initAnswers[0](false);
  EXPECT_TRUE(log.ContainsFragment("Google Mobile Ads initialization failed."));
  // The checks at 4.5 s and 5.5 s lie on both sides of the 5 s wait.
  Seconds(4.5f);
  EXPECT_EQ(admob->initAnswers.size(), 1u);
  Seconds(1);
  ASSERT_EQ(admob->initAnswers.size(), 2u) << "tried again after 5 s";
  admob->initAnswers[1](true);
  // A repeated success must not call the caller's callback again.
  admob->initAnswers[1](true);
  EXPECT_EQ(done, 1);

  // The start is remembered across clients: the second one sends no new start, and its callback is
  // not called here.
  AdmobClient second;
  second.Init([&] { ++done; });
  EXPECT_EQ(admob->initAnswers.size(), 2u) << "the network reports its start once per process";
  EXPECT_EQ(done, 1);
}

TEST_F(AdUnitsTest, ApplovinStartsWithItsKeyAndAnswersOnce) {
  int done = 0;
  ApplovinAdClient client({"sdk-key-placeholder", true, {}});
  client.Init([&] { ++done; });
  ASSERT_EQ(applovin->inits.size(), 1u);
  EXPECT_EQ(applovin->inits[0].sdkKey, "sdk-key-placeholder");
  EXPECT_TRUE(applovin->inits[0].ageRestrictedUser);
  applovin->initAnswers[0](true);
  // The network reports its start twice, and the caller must hear it once.
  applovin->initAnswers[0](true);
  EXPECT_EQ(done, 1);
  client.Init([&] { ++done; });
  EXPECT_EQ(applovin->inits.size(), 1u) << "a started client does not start again";
}

}  // namespace
}  // namespace adunits_test
