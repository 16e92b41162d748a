// The life of one full-screen show on each network's units: what a caller hears, in which frame,
// and what the shared state and the "ad_track" records say.
#include <gtest/gtest.h>

#include "AdUnitsFixture.h"
#include "engine/core/Log.h"
#include "monetization/units/AdUnitTimings.h"

namespace adunits_test {
namespace {

// The expected spellings differ within one network: AppLovin is "_applovin" as ad_platform but
// "AppLovin" as ad_source.
struct UnitCase {
  EAdNetwork network;
  EAdUnitType type;
  const char* platform;    // the record's ad_platform
  const char* format;      // the record's ad_format
  const char* showSource;  // the _show record's ad_source
};

// Some tests pick a row by its index (0, 2 and 4), so new rows belong at the end.
const UnitCase kFullScreenUnits[] = {
    {EAdNetwork::Admob, EAdUnitType::Interstitial, "_admob", "_inter", "admob"},
    {EAdNetwork::Admob, EAdUnitType::Rewarded, "_admob", "_reward_ads", "admob"},
    {EAdNetwork::Admob, EAdUnitType::AppOpen, "_admob", "_open_ads", "admob"},
    {EAdNetwork::Applovin, EAdUnitType::Interstitial, "_applovin", "_inter", "AppLovin"},
    {EAdNetwork::Applovin, EAdUnitType::Rewarded, "_applovin", "_reward_ads", "AppLovin"},
    {EAdNetwork::Applovin, EAdUnitType::AppOpen, "_applovin", "_open_ads", "AppLovin"},
};

class FullScreenUnitTest : public AdUnitsTest {
 protected:
  // Returns a unit whose ad is loaded and not yet shown. Only the network and type of the case are
  // read, and the unit id is the same "unit-1" for each case, so what a network has recorded adds
  // up over a loop.
  std::shared_ptr<AdUnit> LoadedUnit(const UnitCase& c) {
    auto unit = AdUnitFactory::CreateAnyAdUnit(c.network, c.type, "unit-1");
    unit->Load();
    Frames();
    NetworkOf(c.network).AnswerLatestLoad(true);
    return unit;
  }
};

// Walks one show from load to close for each row. The shared showing flag follows the network's
// reports at once, while the caller's close waits for the next frame, and the checks before and
// after Frames() tell the two apart.
TEST_F(FullScreenUnitTest, ALoadedAdShowsClosesAFrameLaterAndMovesTheSharedState) {
  for (const auto& c : kFullScreenUnits) {
    SCOPED_TRACE(ToString(c.network) + " " + ToString(c.type));
    // Puts the last-show time back to its lowest value and lifts the app-open block, which the
    // previous row may have left set.
    AdStatic::Reset();
    fakes_->analytics->events.clear();
    Frames(8);  // game time moves on, so the last-show time tells whether it was set
    auto unit = LoadedUnit(c);
    int loaded = 0;
    ASSERT_TRUE(unit->IsReady());
    Answers answers;
    answers.Attach(unit->Show("placement_x"));
    // Registered after the load was answered, so it must stay silent: a listener is not told of a
    // load that is already over, and the show does not cause a new one.
    AdStatic::OnLoaded(unit.get(), [&] { ++loaded; });
    auto& network = NetworkOf(c.network);
    ASSERT_FALSE(network.shows.empty());
    EXPECT_EQ(network.shows.back().placement, "placement_x");
    // An app-open ad neither blocks app-open ads nor sets the last-show time; interstitial and
    // rewarded ads do both.
    const bool blocksAndTimes = c.type != EAdUnitType::AppOpen;
    EXPECT_EQ(AdStatic::IsBlockingAppOpen(), blocksAndTimes) << "the app-open block is set before the show";

    network.LastShow().onDisplayed();
    EXPECT_EQ(answers.displayed, 1);
    EXPECT_TRUE(AdStatic::IsFullscreenAdShowing());
    // After the reset the time is far below zero, so a value above zero means this display set it.
    EXPECT_EQ(AdStatic::GetLastTimeShowAds() > 0, blocksAndTimes);
    // Sent to every type on purpose: only a rewarded unit may turn it into a claim, which is
    // checked further down.
    network.LastShow().onRewardEarned();
    network.LastShow().onClosed();
    EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());
    EXPECT_EQ(answers.closed, 0) << "the close is never inside the network's answer";
    Frames();
    EXPECT_EQ(answers.closed, 1);
    EXPECT_EQ(answers.claimed, c.type == EAdUnitType::Rewarded ? 1 : 0);
    EXPECT_FALSE(unit->IsReady()) << "a shown ad is used up";
    // More frames must not deliver the close a second time.
    Frames(3);
    EXPECT_EQ(answers.closed, 1);
    EXPECT_EQ(loaded, 0);

    const std::string tail = std::string("/") + c.format + "/" + c.platform;
    // The whole list is compared, so the reward and the close must add no record of their own.
    EXPECT_EQ(Tracks(), (std::vector<std::string>{"_request" + tail, "_load" + tail, "_show" + tail}));
    const auto show = TrackRecords("_show").at(0);
    EXPECT_EQ(Param(show, "placement"), "placement_x");
    EXPECT_EQ(Param(show, "ad_unit_name"), "unit-1");
    EXPECT_EQ(Param(show, "ad_source"), c.showSource);
  }
}

// A show with no ad: AdMob closes quietly, AppLovin MAX (not app-open) and FairBid record the
// show as not ready; every caller gets its close one frame later, the rewarded ones a skip.
TEST_F(FullScreenUnitTest, AShowWithoutAnAdClosesAFrameLaterAndRecordsWhatEachNetworkRecords) {
  // The rows with an empty id show that a unit without an id still answers its caller in the same
  // way.
  struct Case {
    EAdNetwork network;
    EAdUnitType type;
    std::string id;
    bool recordsNotReady;
  } cases[] = {
      {EAdNetwork::Admob, EAdUnitType::Interstitial, "u", false},
      {EAdNetwork::Admob, EAdUnitType::Rewarded, "u", false},
      {EAdNetwork::Admob, EAdUnitType::AppOpen, "u", false},
      {EAdNetwork::Applovin, EAdUnitType::Interstitial, "u", true},
      {EAdNetwork::Applovin, EAdUnitType::Rewarded, "u", true},
      {EAdNetwork::Applovin, EAdUnitType::Rewarded, "", true},
      {EAdNetwork::Applovin, EAdUnitType::AppOpen, "u", false},
      {EAdNetwork::Fairbid, EAdUnitType::Interstitial, "u", true},
      {EAdNetwork::Fairbid, EAdUnitType::Rewarded, "u", true},
      {EAdNetwork::Admob, EAdUnitType::Interstitial, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.network) + " " + ToString(c.type) + " id '" + c.id + "'");
    fakes_->analytics->events.clear();
    auto unit = AdUnitFactory::CreateAnyAdUnit(c.network, c.type, c.id);
    Answers answers;
    // Load was never called, so the unit has nothing to show.
    answers.Attach(unit->Show("p"));
    EXPECT_EQ(answers.closed, 0);
    Frames();
    EXPECT_EQ(answers.closed, 1);
    EXPECT_EQ(answers.skipped, c.type == EAdUnitType::Rewarded ? 1 : 0);
    // The counters cannot go below zero, so a sum of zero means that each of them is zero.
    EXPECT_EQ(answers.displayed + answers.failed + answers.claimed, 0);
    const auto fails = TrackRecords("_show_fail");
    ASSERT_EQ(fails.size(), c.recordsNotReady ? 1u : 0u);
    if (c.recordsNotReady) {
      EXPECT_EQ(Param(fails[0], "network_error_info"), "ad_not_ready");
      EXPECT_EQ(Param(fails[0], "placement"), "p");
      // FairBid's record has no ad_platform at all, which Param returns as "-".
      EXPECT_EQ(Param(fails[0], "ad_platform"), c.network == EAdNetwork::Fairbid ? "-" : "_applovin");
    }
    Frames(2);
    EXPECT_EQ(answers.closed, 1);
  }
}

// The rewarded answers: claimed exactly when the reward came before the close, once.
TEST_F(FullScreenUnitTest, ARewardCountsOnceAndOnlyBeforeTheClose) {
  // Each word in reports stands for one network callback, played in order within a single frame.
  struct Case {
    const char* name;
    std::vector<const char*> reports;  // what the network reports, in order
    int claimed, skipped, failed;
  } cases[] = {
      {"completed", {"display", "reward", "close"}, 1, 0, 0},
      {"closed before the countdown", {"display", "close"}, 0, 1, 0},
      {"reward after the close", {"display", "close", "reward"}, 0, 1, 0},
      {"reward and close twice", {"display", "reward", "reward", "close", "close"}, 1, 0, 0},
      {"refused", {"fail"}, 0, 0, 1},
      {"refused then closed", {"fail", "close", "reward"}, 0, 0, 1},
  };
  for (EAdNetwork network : {EAdNetwork::Admob, EAdNetwork::Applovin}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(ToString(network) + std::string(": ") + c.name);
      // The three texts stay blank because LoadedUnit does not read them.
      auto unit = LoadedUnit({network, EAdUnitType::Rewarded, "", "", ""});
      Answers answers;
      answers.Attach(unit->Show("reward_x2Coin"));
      // A copy, so the reports keep going to this show whatever the network records later.
      const auto show = NetworkOf(network).LastShow();
      // Taken as std::string so that the comparisons below look at the text and not at the
      // pointers.
      for (std::string report : c.reports) {
        if (report == "display") show.onDisplayed();
        if (report == "reward") show.onRewardEarned();
        if (report == "close") show.onClosed();
        if (report == "fail") show.onFailedToShow("internal error");
      }
      // The result is fixed when the close is reported, not when the caller hears it. With
      // display, close, reward, the reward still arrives before this frame runs, yet the show
      // counts as skipped.
      Frames(2);
      EXPECT_EQ(answers.claimed, c.claimed);
      EXPECT_EQ(answers.skipped, c.skipped);
      EXPECT_EQ(answers.failed, c.failed);
      // Each sequence ends in one close, also "refused", where the network never reports one, and
      // "refused then closed", where it reports one on top of the failure.
      EXPECT_EQ(answers.closed, 1);
      EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());
    }
  }
}

// The network's close is what normally ends a show. Here it stays away, so the unit itself has to
// abandon the show, drop the showing flag and answer the caller.
TEST_F(FullScreenUnitTest, ANetworkThatNeverClosesIsAbandonedAtTheTimeoutAndTheCallerStillHearsOnce) {
  AdUnitTimings::Current().showTimeoutSeconds = 30;
  for (const auto& c : kFullScreenUnits) {
    SCOPED_TRACE(ToString(c.network) + " " + ToString(c.type));
    auto unit = LoadedUnit(c);
    auto& network = NetworkOf(c.network);
    // Three rows share each network and the unit id, so without this the second row would count
    // two abandons instead of one.
    network.calls.clear();
    Answers answers;
    answers.Attach(unit->Show("p"));
    const auto show = network.LastShow();
    show.onDisplayed();
    if (c.type == EAdUnitType::Rewarded) show.onRewardEarned();
    // Stops one second short of the 30 s limit, and the next step ends one second past it, so the
    // close must fall between 29 and 31 s.
    Seconds(29);
    EXPECT_EQ(answers.closed, 0);
    EXPECT_TRUE(AdStatic::IsFullscreenAdShowing());
    Seconds(2);
    EXPECT_EQ(answers.closed, 1);
    EXPECT_EQ(network.Count("abandon:unit-1"), 1);
    EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());
    EXPECT_EQ(answers.claimed, c.type == EAdUnitType::Rewarded ? 1 : 0) << "the reward came before the end";
    show.onClosed();  // the network wakes up late
    Frames(2);
    EXPECT_EQ(answers.closed, 1);
  }
}

// Unlike the test above, onDisplayed is never reported. The timeout then also leaves a
// "_show_fail" record, with "show_timeout" as its error.
TEST_F(FullScreenUnitTest, AShowThatNeverReachesTheScreenTimesOutAsAFailedShow) {
  AdUnitTimings::Current().showTimeoutSeconds = 10;
  auto unit = LoadedUnit(kFullScreenUnits[0]);
  Answers answers;
  answers.Attach(unit->Show("p"));
  // Drops the request and load records, so that only what the timeout adds is looked at.
  fakes_->analytics->events.clear();
  Seconds(11);
  EXPECT_EQ(answers.closed, 1);
  const auto fails = TrackRecords("_show_fail");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(Param(fails[0], "network_error_info"), "show_timeout");
}

// The failure reaches the caller inside the network's report, with no frame in between, and the
// one close follows later. The network's error text goes into the record unchanged.
TEST_F(FullScreenUnitTest, ARefusedShowAnswersFailedToDisplayAndOneCloseAndRecordsTheError) {
  for (const auto& c : kFullScreenUnits) {
    SCOPED_TRACE(ToString(c.network) + " " + ToString(c.type));
    auto unit = LoadedUnit(c);
    fakes_->analytics->events.clear();
    Answers answers;
    answers.Attach(unit->Show("p"));
    NetworkOf(c.network).LastShow().onFailedToShow("ad expired");
    EXPECT_EQ(answers.failed, 1);
    Frames(2);
    EXPECT_EQ(answers.closed, 1) << "app-open ads close too, so their caller is not left waiting";
    const auto fails = TrackRecords("_show_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(Param(fails[0], "network_error_info"), "ad expired");
    EXPECT_EQ(Param(fails[0], "ad_source"), c.showSource);
  }
}

// A second show of the same unit before the first one answered keeps each caller's callbacks.
TEST_F(FullScreenUnitTest, TwoShowsInARowEachGetTheirOwnClose) {
  auto unit = LoadedUnit(kFullScreenUnits[4]);  // AppLovin MAX rewarded
  Answers first, second;
  first.Attach(unit->Show("first"));
  // Copied before the second Show, so that the answers below belong to the first show for certain.
  const auto firstShow = applovin->LastShow();
  second.Attach(unit->Show("second"));  // no ad left: closes without one
  // One frame is enough for the second caller, while the first is still waiting for its network.
  Frames();
  EXPECT_EQ(second.closed, 1);
  EXPECT_EQ(second.skipped, 1);
  EXPECT_EQ(first.closed, 0);
  firstShow.onDisplayed();
  firstShow.onRewardEarned();
  firstShow.onClosed();
  Frames();
  Frames();
  EXPECT_EQ(first.claimed, 1);
  EXPECT_EQ(first.closed, 1);
  // The first show's reward and close must not reach the second caller, who has had an answer
  // already.
  EXPECT_EQ(second.closed, 1);
  EXPECT_EQ(second.claimed, 0);
}

// The answer arrives while Load is still running, so the unit holds it back until the next frame.
// The caller is therefore not called back in the middle of its own call.
TEST_F(FullScreenUnitTest, ANetworkAnsweringInsideTheCallStillAnswersTheCallerInALaterFrame) {
  auto unit = AdUnitFactory::CreateAnyAdUnit(EAdNetwork::Admob, EAdUnitType::Interstitial, "u");
  // False makes the network fail each load at once; leaving it unset would mean no answer until
  // the test gives one.
  admob->answerLoadsInsideCall = false;
  int failed = 0;
  AdStatic::OnFailedToLoad(unit.get(), [&] { ++failed; });
  unit->Load();
  EXPECT_EQ(failed, 0);
  Frames();
  EXPECT_EQ(failed, 1);
}

// Age is measured on the wall clock, not in game time. The limit is 4 * 3600 = 14400 s: at 14399 s
// the ad is still ready, at exactly 14400 s it is not.
TEST_F(FullScreenUnitTest, AdmobAppOpenAdsExpireHoursAfterTheyLoaded) {
  eng::DateTime now = *eng::DateTime::Make(2026, 3, 1, 12, 0, 0, 0, eng::DateTimeKind::Utc);
  // Reads the variable on each call, so assigning to now moves the unit's clock.
  AdUnitTimings::Current().wallClock = [&now] { return now; };
  auto unit = LoadedUnit(kFullScreenUnits[2]);
  now = now.AddSeconds(4 * 3600 - 1);
  EXPECT_TRUE(unit->IsReady());
  now = now.AddSeconds(1);
  EXPECT_FALSE(unit->IsReady());
}

TEST_F(FullScreenUnitTest, ClicksRestartTheIntervalAndAreRecorded) {
  auto unit = LoadedUnit(kFullScreenUnits[2]);  // app-open: a display does not time, a click does
  unit->Show("p");
  // Moves game time on by one second, so that a time set by the click is above zero.
  Frames(4);
  admob->LastShow().onDisplayed();
  // Still the lowest value of a fresh state, because an app-open display leaves it alone.
  EXPECT_LT(AdStatic::GetLastTimeShowAds(), 0);
  admob->LastShow().onClicked();
  EXPECT_GT(AdStatic::GetLastTimeShowAds(), 0);
  EXPECT_EQ(TrackRecords("_click").size(), 1u);
}

}  // namespace
}  // namespace adunits_test

namespace adunits_test {
namespace {

// Each paid impression reaches attribution once, as the serving network's platform reports it,
// and counts as an impression of the unit's format.
TEST_F(AdUnitsTest, APaidImpressionIsReportedOncePerShowAsItsNetworkReportsIt) {
  // The expected text ends in std::to_string of the value, which prints six decimals, so 0.002
  // becomes 0.002000. AdMob's report names another network and unit, yet "Admob" and the unit's
  // own id must come out. AppLovin's names are passed on as reported; where they are blank,
  // "AppLovin" and the unit's id take their place. A null property means the format counts no
  // impression, as for app-open.
  struct Case {
    EAdNetwork network;
    EAdUnitType type;
    platform::AdRevenue reported;
    std::string expected;  // source/network/unit/placement(format)/value
    const char* impressionProperty;
  } cases[] = {
      {EAdNetwork::Admob, EAdUnitType::Interstitial, {"", "anything", "other", "", "", "", 0.002},
       "admob_sdk/Admob/unit-1/Interstitial/0.002000", "monet_inter_impression"},
      {EAdNetwork::Applovin, EAdUnitType::Rewarded, {"", "Mintegral", "max-reported", "", "", "np-7", 0.01},
       "applovin_max_sdk/Mintegral/max-reported/Rewarded_Video/0.010000", "monet_reward_impression"},
      {EAdNetwork::Applovin, EAdUnitType::AppOpen, {"", "", "", "", "", "", 0.5},
       "applovin_max_sdk/AppLovin/unit-1/Open_Ad/0.500000", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.network) + " " + ToString(c.type));
    fakes_->attribution->revenues.clear();
    fakes_->analytics->userProperties.clear();
    auto unit = AdUnitFactory::CreateAnyAdUnit(c.network, c.type, "unit-1");
    unit->Load();
    // No frame is needed before this: Load reaches the network within the call.
    NetworkOf(c.network).AnswerLatestLoad(true);
    unit->Show("p");
    const auto show = NetworkOf(c.network).LastShow();
    show.onDisplayed();
    show.onPaid(c.reported);
    show.onClosed();
    show.onPaid(c.reported);  // reported again after the close
    Frames(2);
    ASSERT_EQ(fakes_->attribution->revenues.size(), 1u);
    const auto& r = fakes_->attribution->revenues[0];
    EXPECT_EQ(r.source + "/" + r.network + "/" + r.adUnit + "/" + r.placement + "/" + std::to_string(r.value), c.expected);
    // First checks that one of the two properties is set exactly when the case expects it; the
    // check below then makes sure it is the right one.
    EXPECT_EQ(fakes_->analytics->UserProperty("monet_inter_impression").has_value() ||
                  fakes_->analytics->UserProperty("monet_reward_impression").has_value(),
              c.impressionProperty != nullptr);
    if (c.impressionProperty) {
      EXPECT_EQ(fakes_->analytics->UserProperty(c.impressionProperty), "1");
    }
  }
}

// Show uses up the first ad at once, so the unit is free to load another while the first is on
// screen. The close of the first show must leave that second ad ready.
TEST_F(AdUnitsTest, ALoadDuringAShowIsTheNextAdNotUsedUpByTheShowsEnd) {
  auto unit = AdUnitFactory::CreateAdUnit(EAdNetwork::Applovin, EAdUnitType::Interstitial, "i");
  unit->Load();
  applovin->AnswerLatestLoad(true);
  unit->Show("p");
  EXPECT_FALSE(unit->IsReady());
  unit->Load();
  applovin->AnswerLatestLoad(true);
  applovin->LastShow().onClosed();
  Frames();
  EXPECT_TRUE(unit->IsReady());
}

}  // namespace
}  // namespace adunits_test
