/*
 * Drives SdkBridge through the advertising facade over a fake network and counts the answers the
 * game receives for a request. The fixture sets shared settings and static state, which TearDown
 * puts back. StartAds builds the facade and runs frames until the ads are loaded; a case then
 * scripts a unit, forces a reload, makes its request and runs frames again before counting. The
 * tests on the plain services fixture skip the facade and check remote values and the answers
 * given when no facade exists.
 */
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "framework/host/Static.h"
#include "framework/scriptable/Variables.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"
#include "monetization/SdkBridge.h"
#include "monetization/scripts/DefaultAdsScripts.h"
#include "monetization/units/AdUnitFactory.h"
#include "tracking/remote/RemoteConfigControl.h"

using doubles::FakeAdUnitScript;
using nController::SdkBridge;
using platform::AdFormat;
using testing_services::ServicesTest;
using namespace Vantor::Monetization;

namespace {

// The same ids name the units in StartAds and select their scripts in the fake network, so the two
// uses must agree.
constexpr const char* kInterstitial = "inter";
constexpr const char* kRewarded = "reward";

struct Answers {
  int closes = 0, claims = 0, fails = 0;
};

// The bridge on the real facade, format scripts and AdMob units, over the fake AdMob network:
// no interval between interstitials and no consent step, so each case sees one request.
class AdBridgeTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Vantor::App::SetDataStore(nullptr);
    Vantor::App::Init();
    Vantor::GameLoop::Init();
    AdStatic::Reset();
    // This instance is shared, so the values set here last until TearDown unloads it.
    AdSettings& settings = AdSettings::Instance();
    settings.gdpr = false;
    settings.adLoadingInterval = 0;
    settings.adCheckingInterval = 1;
    nTracker::RemoteConfigControl::minLevelShowForceAds = 0;  // no level gate
  }
  void TearDown() override {
    // The engine is reset before the ad settings and static state go away, and the base fixture is
    // torn down last, in the reverse of SetUp.
    eng::Engine::Reset();
    // The level gate is a static that outlives the test; its normal value is read from a freshly
    // built defaults object instead of being saved beforehand.
    nTracker::RemoteConfigControl::minLevelShowForceAds = nTracker::RemoteConfigDefaults{}.minLevelShowForceAds;
    AdSettings::Unload();
    AdStatic::Reset();
    Vantor::Static::Reset();
    Vantor::App::SetDataStore(nullptr);
    ServicesTest::TearDown();
  }

  // The facade with an interstitial and a rewarded script, each over one AdMob unit; both
  // loaded (as their scripts say) once this returns.
  void StartAds() {
    auto interstitial = std::make_shared<InterstitialAdsScriptDefault>();
    interstitial->SetAdUnit(AdUnitFactory::CreateAdUnit(EAdNetwork::Admob, EAdUnitType::Interstitial, kInterstitial));
    auto rewarded = std::make_shared<RewardedAdsScriptDefault>();
    rewarded->SetAdUnit(AdUnitFactory::CreateAdUnit(EAdNetwork::Admob, EAdUnitType::Rewarded, kRewarded));
    // The slots are positional: interstitial, rewarded, then two left null because no test here
    // needs them.
    eng::GetWorld().CreateObject("Advertising").AddComponent<Advertising>(AdSlots{interstitial, rewarded, nullptr, nullptr},
                                                                          &adsInterval_);
    eng::FrameRunner::RunSeconds(4);
  }
  // Takes the loaded ad away and lets the reloads find what the script now says.
  void Reload(const std::string& unitId, AdFormat format) {
    // The new script must be set before this call; otherwise the reload could finish under the old
    // one.
    fakes().admob->SetReady(format, unitId, false);
    eng::FrameRunner::RunSeconds(3);
  }

  // Handed to the Advertising component by address, so it has to be a fixture member: a local in
  // StartAds would be gone while the component still runs.
  Vantor::Scriptable::IntVariable adsInterval_{"adsInterval", 0};
};

// How the bridge answers one interstitial request, whatever the network does.
TEST_F(AdBridgeTest, AnInterstitialReachesTheGameExactlyOnce) {
  struct Case {
    const char* what;
    FakeAdUnitScript script;
    float secondsBeforeClose;  // how long the game waits for the close (0: within a few frames)
    // Whether the network was asked to show the ad. A show that fails was still asked for, so the
    // NoFill row alone is false and six of the seven rows add up in the final check.
    bool shown;
  } cases[] = {
      {"closes at once", FakeAdUnitScript::Fills(), 0, true},
      {"closes twice", FakeAdUnitScript::Fills().ReportedTwice(), 0, true},
      {"fails", FakeAdUnitScript::FailsToShow(), 0, true},
      {"fails twice", FakeAdUnitScript::FailsToShow().ReportedTwice(), 0, true},
      {"closes after 0.5 s", FakeAdUnitScript::ClosesAfter(0.5f), 0.5f, true},
      {"closes twice after 2 s", FakeAdUnitScript::ClosesAfter(2).ReportedTwice(), 2, true},
      {"not ready", FakeAdUnitScript::NoFill(), 0, false},  // last: its failed loads back off
  };
  StartAds();
  int shows = 0;
  for (const auto& c : cases) {
    fakes().admob->Script(kInterstitial) = c.script;
    Reload(kInterstitial, AdFormat::Interstitial);
    int closes = 0;
    // The callback goes in without SdkBridge::Once, so the bridge itself has to swallow a doubled
    // report; otherwise closes would reach 2.
    SdkBridge::ShowInterstitial([&closes] { ++closes; }, "ingame_to_endgame");
    if (c.secondsBeforeClose > 0) {
      // Brackets the expected moment: for a close after 0.5 s, nothing may have come at 0.3 s and
      // the answer must be there by 0.7 s. For 2 s the bounds are 1.8 and 2.2.
      eng::FrameRunner::RunSeconds(c.secondsBeforeClose - 0.2f);
      EXPECT_EQ(closes, 0) << c.what << ": not before its time";
      eng::FrameRunner::RunSeconds(0.4f);
    }
    eng::FrameRunner::Run(10);
    EXPECT_EQ(closes, 1) << c.what;
    // A further second gives a repeated report time to arrive before the count is checked again.
    eng::FrameRunner::RunSeconds(1);
    EXPECT_EQ(closes, 1) << c.what << ": nothing later";
    // The flag adds 0 or 1. The total is cumulative because the fake keeps its placements from the
    // earlier rows of the loop.
    shows += c.shown;
    EXPECT_EQ(int(fakes().admob->Placements(AdFormat::Interstitial).size()), shows) << c.what;
  }
  EXPECT_EQ(fakes().admob->Placements(AdFormat::Interstitial).size(), 6u) << "a not-ready ad is never shown";
}

TEST_F(AdBridgeTest, AnInterstitialThatNeverClosesHoldsTheGameUntilItIsClosed) {
  // Set before StartAds, so the first load already follows this script and no reload is needed.
  fakes().admob->Script(kInterstitial) = FakeAdUnitScript::NeverCloses();
  StartAds();
  int closes = 0;
  SdkBridge::ShowInterstitial(SdkBridge::Once([&closes] { ++closes; }), "ingame_replay");
  // Thirty seconds without an answer show that the bridge does not give up on an open ad by
  // timeout.
  eng::FrameRunner::RunSeconds(30);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(fakes().admob->IsShowing(kInterstitial));
  EXPECT_TRUE(SdkBridge::IsFullScreenAdShowing()) << "the game knows to keep waiting";
  // Close reports whether an ad was on screen, so it succeeds here and returns false when repeated
  // below.
  ASSERT_TRUE(fakes().admob->Close(kInterstitial));
  eng::FrameRunner::Run(3);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(fakes().admob->Close(kInterstitial)) << "nothing left on screen";
  EXPECT_FALSE(SdkBridge::IsFullScreenAdShowing());
  EXPECT_EQ(fakes().admob->Placements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_replay"}));
}

// The close settles the request. A reward arriving afterwards finds it already answered as a
// failure and must not add a claim, which is why that row expects 0 claims and 1 fail.
TEST_F(AdBridgeTest, ARewardedRequestGetsOneAnswerAndOnlyAPaidRewardCounts) {
  struct Case {
    const char* what;
    FakeAdUnitScript script;
    int claims, fails;
  } cases[] = {
      {"grants", FakeAdUnitScript::Fills(), 1, 0},
      {"grants, close reported twice", FakeAdUnitScript::Fills().ReportedTwice(), 1, 0},
      {"fails", FakeAdUnitScript::FailsToShow(), 0, 1},
      {"fails twice", FakeAdUnitScript::FailsToShow().ReportedTwice(), 0, 1},
      {"closed before the reward", FakeAdUnitScript::Fills().WithoutReward(), 0, 1},
      {"rewarded after the close", FakeAdUnitScript::Fills().RewardAfterClose(), 0, 1},
      {"grants after 1 s", FakeAdUnitScript::ClosesAfter(1), 1, 0},
      {"not ready", FakeAdUnitScript::NoFill(), 0, 1},  // last: its failed loads back off
  };
  StartAds();
  for (const auto& c : cases) {
    fakes().admob->Script(kRewarded) = c.script;
    Reload(kRewarded, AdFormat::Rewarded);
    // A new capture per row keeps successes of earlier rows out of the count; the success line
    // must appear as often as the reward was claimed.
    eng::LogCapture log;
    Answers answers;
    SdkBridge::ShowRewarded([&answers] { ++answers.claims; }, [&answers] { ++answers.fails; }, "reward_undo");
    // Long enough for the row that closes after 1 s and for doubled reports to come in.
    eng::FrameRunner::RunSeconds(1.5f);
    EXPECT_EQ(answers.claims, c.claims) << c.what;
    EXPECT_EQ(answers.fails, c.fails) << c.what;
    EXPECT_EQ(log.Count("OnRewardedAdsSuccess"), size_t(c.claims)) << c.what << ": counted for attribution";
  }
}

TEST_F(AdBridgeTest, NoRewardedAdReadyFailsAtOnceAlsoWithoutCallbacks) {
  fakes().admob->Script(kRewarded) = FakeAdUnitScript::NoFill();
  StartAds();
  eng::LogCapture log;
  EXPECT_FALSE(SdkBridge::IsRewardAdsReady());
  // With both callbacks null the refusal must still be logged without calling through them, and
  // the network must see no show request.
  SdkBridge::ShowRewarded(nullptr, nullptr, "reward_add_tube");
  EXPECT_TRUE(log.Contains("ADS not available!"));
  EXPECT_EQ(fakes().admob->Count("show"), 0);
}

TEST_F(ServicesTest, RemoteValuesAnswerEmptyWhenNotConfiguredAndTheFallbackOnlyWhenUnreadable) {
  auto& remote = *fakes().remoteConfig;
  remote.remote["level_pool"] = "1";
  remote.defaults["minLevelShowForceAds"] = "6";
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "1");
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("minLevelShowForceAds", "x"), "")
      << "a value only the in-app defaults hold is not a remote value";
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("absent", "2"), "") << "an absent key is not an error";
  // The fallback stands for a failed read and not for a missing key: level_pool still holds "1",
  // yet the answer is now "2", while the absent key above gave an empty string.
  remote.readable = false;
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "2");
}

// Before the facade exists (or in a build without one) the game still moves on: the stand-ins
// answer, the interstitial's close comes at once and the rewarded request fails once.
TEST_F(ServicesTest, WithoutTheFacadeInterstitialsCloseAtOnceRewardedFailAndTheStandInsAnswerTheFallback) {
  fakes_.reset();  // back to the stand-ins
  eng::LogCapture log;
  int closes = 0, fails = 0, claims = 0;
  SdkBridge::ShowInterstitial([&closes] { ++closes; }, "ingame_to_endgame");
  SdkBridge::ShowRewarded([&claims] { ++claims; }, [&fails] { ++fails; }, "reward_skiplevel");
  // No frame has run since the requests, so both answers must have been given inside the calls
  // themselves.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(claims, 0);
  EXPECT_EQ(log.Count("ADS not available!"), 1u);
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "2");
  EXPECT_FALSE(SdkBridge::CheckInternet()) << "offline without a configured probe";
}

}  // namespace
