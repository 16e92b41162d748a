#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdPlatformFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/local/LocalAdNetwork.h"

using platform::AdFormat;
using platform::AdNetworkKind;
using platform::LocalAdNetwork;
using platform::LocalAdOptions;

namespace ad_platform_test {
namespace {

constexpr float kFrame = 0.01f;  // 10 ms frames: latencies resolve to the frame

// Everything a caller heard, in order.
struct Heard {
  // The callbacks made below hold a pointer to this object, so it must stay in place while the
  // network may still answer.
  std::vector<std::string> events;

  platform::AdLoadCallbacks Load() {
    return {[this] { events.push_back("loaded"); }, [this](const std::string& e) { events.push_back("load failed: " + e); }};
  }
  platform::AdShowCallbacks Show() {
    platform::AdShowCallbacks c;
    c.onDisplayed = [this] { events.push_back("displayed"); };
    c.onFailedToShow = [this](const std::string& e) { events.push_back("show failed: " + e); };
    c.onClicked = [this] { events.push_back("clicked"); };
    c.onRewardEarned = [this] { events.push_back("reward"); };
    c.onClosed = [this] { events.push_back("closed"); };
    c.onPaid = [this](const platform::AdRevenue& r) {
      // std::to_string prints a double with six decimals, so 1500 micros reads as 0.001500 in the
      // expected texts.
      events.push_back("paid " + r.platform + " " + r.format + " " + r.placement + " " + std::to_string(r.valueUsd) + " " +
                       r.currency);
    };
    return c;
  }
  int CountOf(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
};

void RunSeconds(float seconds) { eng::FrameRunner::RunSeconds(seconds, kFrame); }

LocalAdOptions Quick() {
  LocalAdOptions options;
  // The entry for all networks and formats, held by reference so that the changes land in the
  // options; a test can still override it with a narrower entry.
  auto& all = options.Entry(std::nullopt, std::nullopt);
  all.loadLatencyMs = 100;
  all.showLatencyMs = 50;
  options.interstitialCountdownSeconds = 1;
  options.rewardedCountdownSeconds = 2;
  options.appOpenCountdownSeconds = 1;
  options.neverCloseGiveUpSeconds = 30;
  // Short on purpose: a test waits 0.15 s for an answer to a start.
  options.initLatencySeconds = 0.1f;
  return options;
}

// A network with one loaded ad of the format for "unit".
void LoadOne(LocalAdNetwork& network, AdFormat format, Heard& heard) {
  network.Load(format, "unit", {}, heard.Load());
  // Twice the 100 ms load latency of Quick, so options passed here must not load much slower than
  // that.
  RunSeconds(0.2f);
  // A failed assertion in a helper leaves the helper and not the test that called it.
  ASSERT_TRUE(network.IsReady(format, "unit"));
  // Drops the "loaded" event, so the lists compared later hold the show's events alone.
  heard.events.clear();
}

using LocalAdNetworkTest = AdPlatformTest;

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheirLatencyNeverInsideTheCall) {
  // The row with no fill and a certain load failure expects the network error, so a failure takes
  // precedence over the lack of fill. An empty unit id is refused even when both rates would let
  // the load succeed.
  struct Case {
    double fill, loadFail;
    const char* unitId;
    const char* answer;
  } cases[] = {
      {1, 0, "unit", "loaded"},
      {0, 0, "unit", "load failed: No fill"},
      {1, 1, "unit", "load failed: Network error"},
      {0, 1, "unit", "load failed: Network error"},
      {1, 0, "", "load failed: Invalid ad unit id"},
  };
  for (const auto& c : cases) {
    eng::Engine::Reset();
    LocalAdOptions options = Quick();
    options.Entry(std::nullopt, std::nullopt).loadLatencyMs = 800;
    // The two rates are set on entries of different width, network with format and network alone;
    // both must reach an AdMob rewarded load.
    options.Entry(AdNetworkKind::Admob, AdFormat::Rewarded).fillRate = c.fill;
    options.Entry(AdNetworkKind::Admob, std::nullopt).loadFailRate = c.loadFail;
    LocalAdNetwork admob(AdNetworkKind::Admob, options, 7);
    Heard heard;
    admob.Load(AdFormat::Rewarded, c.unitId, {}, heard.Load());
    EXPECT_TRUE(heard.events.empty()) << c.answer << ": answered inside the call";
    // The refusal of an empty id is not held to the load latency, just to a later frame, so the
    // quiet period is checked for the other rows alone.
    if (*c.unitId) {
      RunSeconds(0.75f);
      EXPECT_TRUE(heard.events.empty()) << c.answer << ": answered before its latency";
    }
    // Brings the total to 0.85 s, just past the latency of 800 ms.
    RunSeconds(0.1f);
    EXPECT_EQ(heard.events, std::vector<std::string>{c.answer});
    EXPECT_EQ(admob.IsReady(AdFormat::Rewarded, c.unitId), std::string(c.answer) == "loaded") << c.answer;
  }
}

TEST_F(LocalAdNetworkTest, TheSameSeedRepeatsTheDrawsAndTheRatesHold) {
  auto outcomes = [](std::uint32_t seed, AdNetworkKind kind) {
    // Each run starts from a fresh engine, so a repeat can differ from the first through the seed
    // or the network kind alone.
    eng::Engine::Reset();
    LocalAdOptions options = Quick();
    options.Entry(std::nullopt, std::nullopt).fillRate = 0.3;
    LocalAdNetwork network(kind, options, seed);
    std::string fills;
    for (int i = 0; i < 2000; ++i)
      network.Load(AdFormat::Interstitial, "unit", {},
                   {[&fills] { fills += '1'; }, [&fills](const std::string&) { fills += '0'; }});
    // Run inside the lambda because the callbacks write to its local string. The answers come
    // after 100 ms.
    RunSeconds(0.2f);
    return fills;
  };
  const std::string first = outcomes(42, AdNetworkKind::Applovin);
  // One character per answer: 2000 shows that each load was answered, even with many pending for
  // the same unit.
  ASSERT_EQ(first.size(), 2000u);
  EXPECT_EQ(outcomes(42, AdNetworkKind::Applovin), first);
  EXPECT_NE(outcomes(43, AdNetworkKind::Applovin), first);
  EXPECT_NE(outcomes(42, AdNetworkKind::Admob), first) << "each network draws from its own stream";
  const double share = double(std::count(first.begin(), first.end(), '1')) / double(first.size());
  // Allows 520 to 680 fills around the expected 600. The standard deviation of the share is about
  // 0.01, so this is some four deviations wide, and the fixed seed keeps the result the same from
  // run to run.
  EXPECT_NEAR(share, 0.3, 0.04);
}

TEST_F(LocalAdNetworkTest, WithoutAPresenterAnAdPlaysItselfOutAndIsUsedUp) {
  struct Case {
    AdFormat format;
    float countdown;
    std::vector<std::string> events;
  } cases[] = {
      {AdFormat::Interstitial, 1, {"displayed", "paid ADMOB Interstitial level_end 0.001500 EUR", "closed"}},
      {AdFormat::Rewarded, 2, {"displayed", "paid ADMOB Rewarded_Video level_end 0.001500 EUR", "reward", "closed"}},
      {AdFormat::AppOpen, 1, {"displayed", "paid ADMOB Open_Ad level_end 0.001500 EUR", "closed"}},
  };
  for (const auto& c : cases) {
    eng::Engine::Reset();
    LocalAdOptions options = Quick();
    // Revenue comes from the network's entry and currency from the format's, so the paid event
    // also shows that the two were merged.
    options.Entry(AdNetworkKind::Admob, std::nullopt).revenueMicros = 1500;
    options.Entry(std::nullopt, c.format).currency = "EUR";
    LocalAdNetwork admob(AdNetworkKind::Admob, options, 1);
    Heard heard;
    LoadOne(admob, c.format, heard);
    admob.Show(c.format, "unit", "level_end", heard.Show());
    EXPECT_FALSE(admob.IsReady(c.format, "unit")) << "the show uses the ad up";
    EXPECT_TRUE(heard.events.empty());
    // One frame past the 50 ms show latency; the countdown begins here and not at the call.
    RunSeconds(0.06f);
    EXPECT_EQ(heard.events.size(), 2u) << "displayed and paid after the show latency";
    EXPECT_TRUE(admob.IsShowingFullScreen());
    // For a 1 s countdown this reaches 0.96 s after the call, while the end is due at about 1.05
    // s. The 0.2 s further down then carry it past the end.
    RunSeconds(c.countdown - 0.1f);
    EXPECT_EQ(heard.events.size(), 2u) << "still counting down";
    RunSeconds(0.2f);
    EXPECT_EQ(heard.events, c.events);
    EXPECT_FALSE(admob.IsShowingFullScreen());
  }
}

TEST_F(LocalAdNetworkTest, AShowThatCannotHappenFailsInALaterFrame) {
  LocalAdOptions options = Quick();
  // Affects the show and not the load, so LoadOne below still finds the ad ready.
  options.Entry(AdNetworkKind::Applovin, AdFormat::Rewarded).showFailRate = 1;
  LocalAdNetwork admob(AdNetworkKind::Admob, options, 1);
  LocalAdNetwork applovin(AdNetworkKind::Applovin, options, 1);
  Heard first, notLoaded, busy, failing;
  LoadOne(admob, AdFormat::Interstitial, first);
  LoadOne(applovin, AdFormat::Interstitial, busy);
  LoadOne(applovin, AdFormat::Rewarded, failing);

  // Takes the screen at the call, before the ad is displayed, so the AppLovin show below is
  // refused although nothing is drawn yet.
  admob.Show(AdFormat::Interstitial, "unit", "a", first.Show());
  // No rewarded ad was loaded on this network. The screen is taken as well, yet the answer is "Ad
  // not ready": the missing ad is reported first.
  admob.Show(AdFormat::Rewarded, "unit", "b", notLoaded.Show());
  applovin.Show(AdFormat::Interstitial, "unit", "c", busy.Show());
  EXPECT_TRUE(notLoaded.events.empty());
  EXPECT_TRUE(busy.events.empty());
  eng::FrameRunner::Run(1, kFrame);
  EXPECT_EQ(notLoaded.events, std::vector<std::string>{"show failed: Ad not ready"});
  EXPECT_EQ(busy.events, std::vector<std::string>{"show failed: Another full-screen ad is showing"})
      << "one full-screen ad at a time, across networks";
  EXPECT_TRUE(applovin.IsReady(AdFormat::Interstitial, "unit")) << "a refused show keeps its ad";

  // Covers the 50 ms latency and the 1 s countdown of the first ad, after which the screen is free
  // for the next show.
  RunSeconds(1.2f);
  ASSERT_EQ(first.events.back(), "closed");
  applovin.Show(AdFormat::Rewarded, "unit", "d", failing.Show());
  RunSeconds(0.06f);
  EXPECT_EQ(failing.events, std::vector<std::string>{"show failed: Internal error: the ad failed to show"});
  EXPECT_FALSE(applovin.IsShowingFullScreen()) << "a failed show frees the screen";
  // The refused interstitial and the failed rewarded show both count; neither was displayed.
  EXPECT_EQ(applovin.Counts().showFailures, 2);
  EXPECT_EQ(applovin.Counts().displayed, 0);
}

// Two ways out of the same state: the caller abandons the show, or the network gives up after 30
// s. In both the caller hears nothing more, so code that waits for a close needs its own way out.
TEST_F(LocalAdNetworkTest, AnAdThatNeverClosesEndsOnlyWhenAbandonedOrGivenUpWithoutAnAnswer) {
  for (bool callerAbandons : {true, false}) {
    eng::Engine::Reset();
    auto presenter = InstallPresenter();
    LocalAdOptions options = Quick();
    options.Entry(std::nullopt, AdFormat::Rewarded).neverCloseRate = 1;
    LocalAdNetwork fairbid(AdNetworkKind::Fairbid, options, 1);
    Heard heard;
    LoadOne(fairbid, AdFormat::Rewarded, heard);
    fairbid.Show(AdFormat::Rewarded, "unit", "skin_shop", heard.Show());
    // Well past the 2 s countdown, which for an ordinary rewarded ad would have let the player
    // earn the reward and close.
    RunSeconds(5);
    ASSERT_EQ(presenter->fullScreens.size(), 1u);
    EXPECT_FALSE(presenter->fullScreens[0].closable) << "no close button is ever offered";
    EXPECT_EQ(heard.events.size(), 2u) << "displayed and paid, nothing more";
    if (callerAbandons) {
      fairbid.AbandonShow(AdFormat::Rewarded, "unit");
      EXPECT_EQ(presenter->dismissedFullScreens, 1);
    } else {
      eng::LogCapture log;
      // 31 s since the show, just beyond the 30 s limit and the show latency.
      RunSeconds(26);
      EXPECT_EQ(presenter->dismissedFullScreens, 1) << "the network gives up on it";
      EXPECT_TRUE(log.ContainsFragment("FairBid: a test ad that never closes was taken off the screen (skin_shop)"));
    }
    EXPECT_FALSE(fairbid.IsShowingFullScreen());
    // Longer than the limit, so that after an abandon the give-up timer has also had time to run
    // and must not count or answer a second time.
    RunSeconds(40);
    EXPECT_EQ(heard.events.size(), 2u) << "no close, no reward, ever";
    EXPECT_EQ(fairbid.Counts().abandoned, 1);
  }
}

TEST_F(LocalAdNetworkTest, APresenterDrawsTheAdAndEachOfThePlayersAnswersCountsOnce) {
  auto presenter = InstallPresenter();
  LocalAdNetwork applovin(AdNetworkKind::Applovin, Quick(), 1);
  Heard heard;
  LoadOne(applovin, AdFormat::Rewarded, heard);
  applovin.Show(AdFormat::Rewarded, "unit", "add_tube", heard.Show());
  RunSeconds(0.06f);
  ASSERT_EQ(presenter->fullScreens.size(), 1u);
  const platform::TestAdView& view = presenter->fullScreens[0];
  EXPECT_EQ(view.network, "AppLovin MAX");
  EXPECT_EQ(view.format, AdFormat::Rewarded);
  EXPECT_EQ(view.placement, "add_tube");
  EXPECT_EQ(view.unitId, "unit");
  EXPECT_EQ(view.countdownSeconds, 2);
  EXPECT_TRUE(view.closable);
  RunSeconds(10);
  // Ten seconds on a 2 s countdown: without a presenter the ad would have ended long ago.
  EXPECT_EQ(heard.events.size(), 2u) << "with a presenter the player decides; nothing closes by itself";

  presenter->Click();
  presenter->EarnReward();
  // The recorded answers stay callable, so the repeats here do reach the network. The second
  // reward and the second close are dropped, and so are the reward and the click that come after
  // the close.
  presenter->EarnReward();
  presenter->TapClose();
  presenter->TapClose();
  presenter->EarnReward();
  presenter->Click();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"displayed", "paid APPLOVIN Rewarded_Video add_tube 0.001000 USD",
                                                    "clicked", "reward", "closed"}));
  EXPECT_FALSE(applovin.IsShowingFullScreen());
}

TEST_F(LocalAdNetworkTest, ClosingBeforeTheCountdownGrantsNoRewardAndOnlyRewardedAdsGrantOne) {
  auto presenter = InstallPresenter();
  LocalAdNetwork admob(AdNetworkKind::Admob, Quick(), 1);
  // Both formats run on the same network, so the second show also depends on the first close
  // having freed the screen.
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
    Heard heard;
    LoadOne(admob, format, heard);
    admob.Show(format, "unit", "p", heard.Show());
    RunSeconds(0.06f);
    // Sent while the ad is still open, so it is the format and not the closed state that must stop
    // it.
    if (format == AdFormat::Interstitial) presenter->EarnReward();  // a presenter's slip
    presenter->TapClose();
    // For the rewarded ad this comes after a close at 0.06 s of a 2 s countdown: once closed, it
    // can no longer pay out.
    presenter->EarnReward();
    EXPECT_EQ(heard.CountOf("reward"), 0) << platform::ToString(format);
    EXPECT_EQ(heard.CountOf("closed"), 1) << platform::ToString(format);
  }
}

TEST_F(LocalAdNetworkTest, StartUpAnswersLaterAndAFailedStartIsAnsweredOnlyByAdmob) {
  LocalAdOptions options = Quick();
  // Counts how many starts fail before one succeeds, indexed by network kind.
  options.initFailures[size_t(AdNetworkKind::Admob)] = 2;
  options.initFailures[size_t(AdNetworkKind::Applovin)] = 1;
  LocalAdNetwork admob(AdNetworkKind::Admob, options, 1);
  LocalAdNetwork applovin(AdNetworkKind::Applovin, options, 1);
  std::vector<bool> admobAnswers, applovinAnswers;
  platform::AdNetworkInitOptions keyed;
  keyed.sdkKey = "local-key";
  for (int attempt = 0; attempt < 3; ++attempt) {
    admob.Initialize({}, [&](bool ready) { admobAnswers.push_back(ready); });
    // Two attempts are enough for AppLovin: the first fails without an answer and the second
    // answers true, so its list holds a single entry.
    if (attempt < 2) applovin.Initialize(keyed, [&](bool ready) { applovinAnswers.push_back(ready); });
    // Before the frames run, the list holds just the answers of the attempts already finished: 0,
    // 1 and then 2.
    EXPECT_EQ(admobAnswers.size(), size_t(attempt)) << "never inside the call";
    RunSeconds(0.15f);
  }
  EXPECT_EQ(admobAnswers, (std::vector<bool>{false, false, true})) << "\"no status\" twice, then ready";
  EXPECT_EQ(applovinAnswers, std::vector<bool>{true}) << "the failed start is never answered";
}

}  // namespace
}  // namespace ad_platform_test
