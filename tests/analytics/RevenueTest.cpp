/*
 * Checks what a reported ad impression turns into on its way through the tracking code to the fake
 * analytics backend and the fake attribution service. TrackRevenue needs an initialised sender, so
 * tests that expect revenue events call BecomeReady first, and what is reported earlier is lost.
 * The optional threshold total and the impression counters live in the settings store, where tests
 * read and plant values directly. The counters take a separate path, TrackAdImpression, which
 * works before the sender is ready.
 */
#include <string>
#include <utility>
#include <vector>

#include "AnalyticsFixture.h"
#include "engine/core/Settings.h"
#include "tracking/analytics/AppTracking.h"

using analytics_testing::AnalyticsTest;
using Vantor::Tracking::AppTracking;
using Vantor::Tracking::FirebaseTracking;

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

class RevenueTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The blanks around the names are deliberate: a later case passes "admob-unit-b" without them
    // and must still match.
    sender_->appIdsAdmob = " admob-unit-a | admob-unit-b ";
  }
  // The attribution reports as source/network/unit/placement/value.
  std::vector<std::string> Attributed() const {
    // std::to_string writes six decimals, so 0.0025 is expected as 0.002500 here, while the
    // analytics parameter reads 0.0025.
    std::vector<std::string> reports;
    for (const auto& r : fakes_->attribution->revenues)
      reports.push_back(r.source + "/" + r.network + "/" + r.adUnit + "/" + r.placement + "/" + std::to_string(r.value));
    return reports;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fakes_->analytics->events) names.push_back(e.name);
    return names;
  }
};

TEST_F(RevenueTest, AnImpressionSendsPaidAndAdImpressionsWithTheSevenParameters) {
  BecomeReady();
  // Initialisation may send events of its own; clearing them lets the test index the first two
  // events directly.
  analytics().events.clear();
  // The platform is passed in lower case and must go out as ADMOB, while attribution gets the
  // source as admob_sdk.
  AppTracking::TrackRevenue("admob", 0.0025, "Admob", "ca-unit-1", "Interstitial", "", "");
  const Parameters expected{{"ad_platform", "ADMOB"}, {"currency", "usd"},    {"value", "0.0025"},
                            {"ad_unit_name", "ca-unit-1"}, {"ad_network", "Admob"}, {"ad_format", "Interstitial"},
                            {"placement", ""}};
  ASSERT_EQ(Names(), (std::vector<std::string>{"paid_ad_impression", "ad_impression"}));
  EXPECT_EQ(analytics().events[0].parameters, expected);
  EXPECT_EQ(analytics().events[1].parameters, expected);
  EXPECT_EQ(Attributed(), (std::vector<std::string>{"admob_sdk/Admob/ca-unit-1/Interstitial/0.002500"}))
      << "attribution hears of the revenue too, the format in its placement field";
}

// Mediated impressions served by AdMob count as ad impressions only for the listed AdMob units.
TEST_F(RevenueTest, TheAdImpressionFilterFollowsTheNetworkAndTheListedUnits) {
  BecomeReady();
  struct Case {
    const char* network;
    const char* networkPlacement;
    bool adImpression;
  } cases[] = {
      {"Google AdMob", "not-listed", false}, {"AdMob Native", "", false},  {"Google AdMob", "admob-unit-b", true},
      {"AdMob", "admob-unit-a", true},       {"AppLovin", "anything", true}, {"google admob", "x", true},
  };
  // The listed units matter just when the network name contains "AdMob" in that exact case.
  // "Google AdMob" with "not-listed" is held back and with "admob-unit-b" passes, whereas "google
  // admob" with the unlisted "x" passes because its case differs. paid_ad_impression is sent in
  // each case.
  for (const auto& c : cases) {
    analytics().events.clear();
    AppTracking::TrackRevenue("APPLOVIN", 0.01, c.network, "max-unit", "Rewarded_Video", "reward_x2Coin",
                              c.networkPlacement);
    EXPECT_EQ(analytics().Count("paid_ad_impression"), 1) << c.network << " " << c.networkPlacement;
    EXPECT_EQ(analytics().Count("ad_impression"), c.adImpression ? 1 : 0) << c.network << " " << c.networkPlacement;
  }
}

TEST_F(RevenueTest, RevenueBeforeInitialisationIsDroppedNotQueued) {
  AppTracking::TrackRevenue("ADMOB", 0.5, "Admob", "u", "Banner", "", "");
  BecomeReady();
  // Three frames give a wrongly queued event time to drain, so the zero counts mean it was
  // dropped.
  eng::FrameRunner::Run(3);
  EXPECT_EQ(analytics().Count("paid_ad_impression"), 0);
  EXPECT_EQ(analytics().Count("ad_impression"), 0);
}

TEST_F(RevenueTest, TheThresholdEventGoesOutOncePerThresholdWithTheWholeTotal) {
  sender_->isTrackingRevenueThreshold = true;
  sender_->taichiThreshold = 0.1f;
  BecomeReady();
  for (int i = 0; i < 9; ++i) AppTracking::TrackRevenue("ADMOB", 0.03, "Admob", "u", "Banner", "", "");
  const auto threshold = analytics().Named("ad_revenue_with_threshold");
  // 0.03 a time reaches 0.1 on the 4th impression, and again on the 8th after the restart.
  ASSERT_EQ(threshold.size(), 2u);
  // The event carries the whole total, not the threshold: 4 x 0.03 = 0.12, and the 0.02 above 0.1
  // is not carried into the next total.
  for (const auto& event : threshold) {
    EXPECT_EQ(event.Parameter("currency"), "usd");
    EXPECT_NEAR(std::stod(event.Parameter("value")), 0.12, 1e-6);
  }
  EXPECT_NEAR(eng::Settings::GetFloat("TaichiTroasCache"), 0.03, 1e-6) << "the 9th starts the next total";
  EXPECT_EQ(analytics().Count("paid_ad_impression"), 9);
}

TEST_F(RevenueTest, WithoutTheThresholdSettingNoTotalIsKept) {
  BecomeReady();
  AppTracking::TrackRevenue("ADMOB", 5.0, "Admob", "u", "Banner", "", "");
  EXPECT_EQ(analytics().Count("ad_revenue_with_threshold"), 0);
  EXPECT_EQ(eng::Settings::GetFloat("TaichiTroasCache"), 0.0f);
}

TEST_F(RevenueTest, ImpressionCountersAdvanceAndPersistEvenBeforeInitialisation) {
  FirebaseTracking::TrackAdImpression("Interstitial");
  FirebaseTracking::TrackAdImpression("Interstitial");
  FirebaseTracking::TrackAdImpression("Rewarded");
  // A banner advances neither counter, which is why the counts below stay at 2 and 1.
  FirebaseTracking::TrackAdImpression("Banner");
  EXPECT_EQ(FirebaseTracking::InterstitialImpressionCount(), 2);
  EXPECT_EQ(FirebaseTracking::RewardImpressionCount(), 1);
  EXPECT_EQ(eng::Settings::GetInt("Tracking_InterstitialImpressionCount"), 2);

  BecomeReady();
  // The properties were set before the backend was ready, so frames must run before they can be
  // read there.
  eng::FrameRunner::Run(4);
  EXPECT_EQ(analytics().UserProperty("monet_inter_impression"), "2");
  EXPECT_EQ(analytics().UserProperty("monet_reward_impression"), "1");
}

TEST_F(RevenueTest, AStoredImpressionCountOutsideItsRangeReadsInsideItAndTheNextImpressionCountsOnFromThere) {
  const struct {
    int stored;
    int after;
  } cases[] = {{2147483647, 1'000'000'001}, {-5, 1}, {41, 42}};
  // The stored value is brought into 0 to 1,000,000,000 before one is added. So 2147483647 gives
  // 1,000,000,001 instead of overflowing the int, -5 counts as 0 and gives 1, and 41 simply gives
  // 42.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    eng::Settings::SetInt("Tracking_InterstitialImpressionCount", c.stored);
    eng::Settings::SetInt("Tracking_RewardImpressionCount", c.stored);
    FirebaseTracking::TrackAdImpression("Interstitial");
    FirebaseTracking::TrackAdImpression("Rewarded");
    EXPECT_EQ(eng::Settings::GetInt("Tracking_InterstitialImpressionCount"), c.after);
    EXPECT_EQ(eng::Settings::GetInt("Tracking_RewardImpressionCount"), c.after);
  }
}

}  // namespace
