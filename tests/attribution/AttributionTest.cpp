// The attribution tracker starts two seconds of real time after its component starts, from its
// settings asset; revenue goes out with the source of the ad platform; each count's thresholds
// send their token once per device.
#include <functional>
#include <string>
#include <vector>

#include "AttributionFixture.h"
#include "engine/core/Log.h"
#include "tracking/AdjustEventTracking.h"
#include "tracking/attribution/AdjustConfig.h"
#include "tracking/attribution/AdjustTracking.h"

using nTracker::AdjustEventTracking;
using Tokens = std::vector<std::string>;
using Vantor::Tracking::AdjustTracking;
using testing_attribution::AttributionTest;

namespace {

// The tests call the tracking code with faked services and then compare what the fake attribution
// service recorded: events sent, the configuration it was started with, and revenues. Counting,
// start-up and revenue each run one test body over a table of cases. Counts pass through the
// settings store, so a case can stand for a later run of the game by storing a count before its
// first call.
struct MilestoneCase {
  const char* name;
  std::function<void()> once;
  std::function<int()> count;
  // Spelled out here so that a renamed key, which would lose the counts already stored, fails the
  // test.
  const char* storeKey;
  int storedBefore;  // the count a previous run left in the store
  int calls;
  // Compared as a whole list, so order matters and an extra token fails as much as a missing one.
  Tokens sent;
};

class MilestoneTest : public AttributionTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(MilestoneTest, EachThresholdSendsItsTokenOnceAndTheCountIsStored) {
  const MilestoneCase& c = GetParam();
  // Must come before the first counting call. A zero is not written, so those cases begin with no
  // stored value, as on a fresh install.
  if (c.storedBefore) eng::Settings::SetString(c.storeKey, std::to_string(c.storedBefore));
  for (int i = 0; i < c.calls; ++i) c.once();
  EXPECT_EQ(fakes().attribution->events, c.sent);
  EXPECT_EQ(c.count(), c.storedBefore + c.calls);
  EXPECT_EQ(eng::Settings::GetString(c.storeKey, ""), std::to_string(c.storedBefore + c.calls)) << "stored by its key";
}

// These lambdas only wrap the calls, so no counter is touched while the case table is built,
// before the fixture has set up its services.
const auto kForce = [] { AdjustEventTracking::OnForceAdsSuccess(); };
const auto kForceCount = [] { return AdjustEventTracking::ForceAdsCount().Value(); };
const auto kRewarded = [] { AdjustEventTracking::OnRewardedAdsSuccess(); };
const auto kRewardedCount = [] { return AdjustEventTracking::RewardeAdsCount().Value(); };
const auto kSession = [] { AdjustEventTracking::OnIncreaseSeason(); };
const auto kSessionCount = [] { return AdjustEventTracking::SeasonCount().Value(); };

// The call counts run past the last threshold on purpose: 36 forced ads pass 35, where another
// step of five would send again. With 2 stored, two rewarded ads reach 3 and 4 and send just those
// tokens. The names become test name suffixes, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Counts, MilestoneTest,
    ::testing::Values(
        MilestoneCase{"ForceAdsEveryFifthUpToThirty", kForce, kForceCount, "ForceAdsCount", 0, 36,
                      {"fs_force_ad_success_5", "fs_force_ad_success_10", "fs_force_ad_success_15",
                       "fs_force_ad_success_20", "fs_force_ad_success_25", "fs_force_ad_success_30"}},
        MilestoneCase{"ForceAdsFourSendNothing", kForce, kForceCount, "ForceAdsCount", 0, 4, {}},
        MilestoneCase{"RewardedFirstFiveThenNothing", kRewarded, kRewardedCount, "RewardedAdsCount", 0, 6,
                      {"fs_reward_ad_success_1", "fs_reward_ad_success_2", "fs_reward_ad_success_3",
                       "fs_reward_ad_success_4", "fs_reward_ad_success_5"}},
        MilestoneCase{"RewardedGoesOnFromTheStoredCount", kRewarded, kRewardedCount, "RewardedAdsCount", 2, 2,
                      {"fs_reward_ad_success_3", "fs_reward_ad_success_4"}},
        MilestoneCase{"SessionsFirstFiveThenNothing", kSession, kSessionCount, "SeasonCount", 0, 7,
                      {"fs_total_session_1", "fs_total_session_2", "fs_total_session_3", "fs_total_session_4",
                       "fs_total_session_5"}},
        MilestoneCase{"TheFifthLaunchAfterFourStored", kSession, kSessionCount, "SeasonCount", 4, 1,
                      {"fs_total_session_5"}},
        MilestoneCase{"NothingPastTheLastThreshold", kSession, kSessionCount, "SeasonCount", 5, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributionTest, TheCountingCallsWriteTheirLineWithoutAContext) {
  eng::LogCapture log;
  AdjustEventTracking::OnForceAdsSuccess();
  AdjustEventTracking::OnRewardedAdsSuccess();
  AdjustEventTracking::OnIncreaseSeason();
  std::vector<std::string> lines;
  // Records with a tag are skipped; the three calls must log untagged lines, in call order.
  for (const eng::LogRecord& record : log.Records())
    if (record.tag.empty()) lines.push_back(record.message);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(lines, (Tokens{"OnForceAdsSuccess", "OnRewardedAdsSuccess", "OnIncreaseSeason"}));
}

TEST_F(AttributionTest, BannersAreNotCountedAndThePaidImpressionSendsItsEmptyToken) {
  // Checked first, while the list is still empty, so the later comparison sees the paid
  // impression's event alone.
  AdjustEventTracking::OnBannerAdsSuccess();
  EXPECT_TRUE(fakes().attribution->events.empty());
  AdjustEventTracking::LogEventPaidAdImpression();
  EXPECT_EQ(fakes().attribution->events, (Tokens{""})) << "an empty token is the service's to judge";
}

struct StartCase {
  const char* name;
  // Tells real time from scaled time. At 0 a scaled delay would never end, and at 4 it would end
  // after half a real second, well before the check at 1.9.
  float timeScale;
};

class AttributionStartTest : public AttributionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AttributionStartTest, StartsTwoSecondsOfRealTimeAfterItsComponentStartsWithItsSettings) {
  eng::LogCapture log;
  Vantor::Tracking::CreateAdjustTracking();
  eng::Time::SetTimeScale(GetParam().timeScale);
  // The limit counts from the engine reset, not from the creation above, so no long run of frames
  // may come before it. 1.9 and 2.1 bracket the two seconds with room for whole frames.
  RunUntilRealTime(1.9);
  EXPECT_FALSE(fakes().attribution->started.has_value());
  EXPECT_TRUE(log.ContainsFragment("Init :")) << "the init line comes when the component starts";
  RunUntilRealTime(2.1);
  // An assertion rather than an expectation, because the lines below dereference the optional.
  ASSERT_TRUE(fakes().attribution->started.has_value());
  const auto& settings = Vantor::Tracking::AdjustConfig::Instance();
  // Compared with the loaded settings instead of literals, so the asset's token can change without
  // touching this test.
  EXPECT_EQ(fakes().attribution->started->appToken, settings.AppToken());
  EXPECT_EQ(fakes().attribution->started->production, settings.IsProductEnvironment());
  EXPECT_EQ(fakes().attribution->started->logLevel, "Error");
  EXPECT_FALSE(log.ContainsFragment(settings.AppToken())) << "the app token is never logged";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AttributionStartTest,
                         ::testing::Values(StartCase{"Running", 1}, StartCase{"Paused", 0}, StartCase{"Fast", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributionTest, StartsOnceAndSurvivesASceneLoad) {
  Vantor::Tracking::CreateAdjustTracking();
  // One frame in the first scene lets the component start there before the load replaces that
  // scene.
  eng::FrameRunner::Run(1);
  // The new scene is built empty, so an AdjustTracking object found in it later can only have been
  // carried across.
  eng::GetWorld().RegisterScene("Next", [](eng::Scene&) {});
  ASSERT_TRUE(eng::GetWorld().LoadScene("Next"));
  // Well past the two-second delay, so the start has to happen after the scene change.
  RunUntilRealTime(5);
  ASSERT_EQ(eng::GetWorld().ActiveScene().Name(), "Next");
  ASSERT_NE(eng::GetWorld().Find("AdjustTracking"), nullptr);
  ASSERT_TRUE(fakes().attribution->started.has_value());
}

TEST_F(AttributionTest, TheTrackersResultsAreLoggedWithTheirMessage) {
  eng::LogCapture log;
  Vantor::Tracking::CreateAdjustTracking();
  RunUntilRealTime(2.1);
  ASSERT_TRUE(fakes().attribution->started.has_value());
  // The callbacks arrive with the start configuration, so the tracker must have started first; the
  // test then calls them in the service's place.
  const auto& config = *fakes().attribution->started;
  config.onSessionSuccess("s1");
  config.onEventSuccess("e1");
  config.onSessionFailure("f1");
  EXPECT_TRUE(log.ContainsFragment("Session Success : s1"));
  EXPECT_TRUE(log.ContainsFragment("Event Success : e1"));
  EXPECT_TRUE(log.ContainsFragment("Session Failure : f1"));
}

struct RevenueCase {
  const char* clientType;
  const char* source;
};

class RevenueSourceTest : public AttributionTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueSourceTest, TheAdPlatformPicksTheSourceAndTheRestPassesThrough) {
  // Four of the arguments are neighbouring strings that the compiler cannot tell apart; each has a
  // distinct value, so a swapped pair shows up below.
  AdjustTracking::TrackAdRevenue(0.0125, "Network", "unit-1", "Rewarded_Video", GetParam().clientType);
  ASSERT_EQ(fakes().attribution->revenues.size(), 1u);
  const auto& revenue = fakes().attribution->revenues[0];
  EXPECT_EQ(revenue.source, GetParam().source);
  EXPECT_DOUBLE_EQ(revenue.value, 0.0125);
  // The caller passes no currency; the tracker supplies it.
  EXPECT_EQ(revenue.currency, "USD");
  EXPECT_EQ(revenue.adUnit, "unit-1");
  EXPECT_EQ(revenue.placement, "Rewarded_Video");
  EXPECT_EQ(revenue.network, "Network");
}

// Letter case is ignored, but the whole name has to match: ADMOB_ falls to the AppLovin source
// like any other value that is not AdMob's.
INSTANTIATE_TEST_SUITE_P(Platforms, RevenueSourceTest,
                         ::testing::Values(RevenueCase{"ADMOB", "admob_sdk"}, RevenueCase{"admob", "admob_sdk"},
                                           RevenueCase{"APPLOVIN", "applovin_max_sdk"},
                                           RevenueCase{"", "applovin_max_sdk"},
                                           RevenueCase{"ADMOB_", "applovin_max_sdk"}));

}  // namespace
