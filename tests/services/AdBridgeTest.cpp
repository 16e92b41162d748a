#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "monetization/SdkBridge.h"

using doubles::AdScript;
using nController::SdkBridge;
using platform::AdFormat;
using testing_services::ServicesTest;

namespace {

struct Answers {
  int closes = 0, claims = 0, fails = 0;
};

// How the bridge answers one interstitial request, whatever the ad service does.
TEST_F(ServicesTest, AnInterstitialReachesTheGameExactlyOnce) {
  GTEST_SKIP() << "drives the old single ad service, which the bridge no longer uses: to be rewritten on the fake ad networks";
  struct Case {
    const char* what;
    AdScript script;
    int framesBeforeClose;  // frames the game waits for the close (0: within the request)
  } cases[] = {
      {"closes at once", AdScript::ClosesAtOnce(), 0},
      {"closes twice", AdScript::ClosesAtOnce().ReportedTwice(), 0},
      {"fails", AdScript::Fails(), 0},
      {"fails twice", AdScript::Fails().ReportedTwice(), 0},
      {"not ready", AdScript::NotReady(), 0},
      {"closes after 30 frames", AdScript::ClosesAfterFrames(30), 30},
      {"closes twice after 2 s", AdScript::ClosesAfterSeconds(2).ReportedTwice(), 120},
  };
  for (const auto& c : cases) {
    fakes().ads->interstitial = c.script;
    int closes = 0;
    SdkBridge::ShowInterstitial([&closes] { ++closes; }, "ingame_to_endgame");
    if (c.framesBeforeClose > 0) {
      EXPECT_EQ(closes, 0) << c.what;
      eng::FrameRunner::Run(c.framesBeforeClose - 1);
      EXPECT_EQ(closes, 0) << c.what << ": not before its time";
      eng::FrameRunner::Run(2);
    }
    EXPECT_EQ(closes, 1) << c.what;
    eng::FrameRunner::Run(5);
    EXPECT_EQ(closes, 1) << c.what << ": nothing later";
  }
  EXPECT_EQ(fakes().ads->Placements(AdFormat::Interstitial).size(), 6u) << "a not-ready ad is never shown";
}

TEST_F(ServicesTest, AnInterstitialThatNeverClosesHoldsTheGameUntilItIsClosed) {
  GTEST_SKIP() << "drives the old single ad service, which the bridge no longer uses: to be rewritten on the fake ad networks";
  fakes().ads->interstitial = AdScript::NeverCloses();
  int closes = 0;
  SdkBridge::ShowInterstitial(SdkBridge::Once([&closes] { ++closes; }), "ingame_replay");
  eng::FrameRunner::RunSeconds(30);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(fakes().ads->IsShowing(AdFormat::Interstitial));
  ASSERT_TRUE(fakes().ads->CloseShowing(AdFormat::Interstitial));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(fakes().ads->CloseShowing(AdFormat::Interstitial)) << "nothing left on screen";
  EXPECT_EQ(fakes().ads->Placements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_replay"}));
}

TEST_F(ServicesTest, ARewardedRequestGetsOneAnswerAndOnlyAPaidRewardCounts) {
  GTEST_SKIP() << "drives the old single ad service, which the bridge no longer uses: to be rewritten on the fake ad networks";
  struct Case {
    const char* what;
    AdScript script;
    int claims, fails;
  } cases[] = {
      {"grants", AdScript::Grants(), 1, 0},
      {"grants, close reported twice", AdScript::Grants().ReportedTwice(), 1, 0},
      {"fails", AdScript::Fails(), 0, 1},
      {"fails twice", AdScript::Fails().ReportedTwice(), 0, 1},
      {"closed before the reward", AdScript::ClosesAtOnce().WithoutReward(), 0, 1},
      {"not ready", AdScript::NotReady(), 0, 1},
      {"grants after 1 s", AdScript::ClosesAfterSeconds(1), 1, 0},
  };
  for (const auto& c : cases) {
    fakes().ads->rewarded = c.script;
    eng::LogCapture log;
    Answers answers;
    SdkBridge::ShowRewarded([&answers] { ++answers.claims; }, [&answers] { ++answers.fails; }, "reward_undo");
    eng::FrameRunner::RunSeconds(1.5f);
    EXPECT_EQ(answers.claims, c.claims) << c.what;
    EXPECT_EQ(answers.fails, c.fails) << c.what;
    EXPECT_EQ(log.Count("OnRewardedAdsSuccess"), size_t(c.claims)) << c.what << ": counted for attribution";
  }
}

TEST_F(ServicesTest, NoRewardedAdReadyFailsAtOnceAlsoWithoutCallbacks) {
  fakes().ads->rewarded = AdScript::NotReady();
  eng::LogCapture log;
  EXPECT_FALSE(SdkBridge::IsRewardAdsReady());
  SdkBridge::ShowRewarded(nullptr, nullptr, "reward_add_tube");
  EXPECT_TRUE(log.Contains("ADS not available!"));
  EXPECT_TRUE(fakes().ads->Shows().empty());
}

TEST_F(ServicesTest, RemoteValuesAnswerEmptyWhenNotConfiguredAndTheFallbackOnlyWhenUnreadable) {
  auto& remote = *fakes().remoteConfig;
  remote.remote["level_pool"] = "1";
  remote.defaults["minLevelShowForceAds"] = "6";
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "1");
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("minLevelShowForceAds", "x"), "")
      << "a value only the in-app defaults hold is not a remote value";
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("absent", "2"), "") << "an absent key is not an error";
  remote.readable = false;
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "2");
}

TEST_F(ServicesTest, TheLocalStandInsCloseInterstitialsAtOnceFailRewardedAndAnswerTheFallback) {
  GTEST_SKIP() << "drives the old single ad service, which the bridge no longer uses: to be rewritten on the fake ad networks";
  fakes_.reset();  // back to the stand-ins
  eng::LogCapture log;
  int closes = 0, fails = 0, claims = 0;
  SdkBridge::ShowInterstitial([&closes] { ++closes; }, "ingame_to_endgame");
  SdkBridge::ShowRewarded([&claims] { ++claims; }, [&fails] { ++fails; }, "reward_skiplevel");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(claims, 0);
  EXPECT_TRUE(log.Contains("ShowInterstitial ingame_to_endgame: no ad service, closed at once"));
  EXPECT_TRUE(log.Contains("ADS not available!"));
  EXPECT_EQ(SdkBridge::GetRemoteConfigData("level_pool", "2"), "2");
  EXPECT_FALSE(SdkBridge::CheckInternet()) << "offline without a configured probe";
}

}  // namespace
