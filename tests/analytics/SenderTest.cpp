/*
 * Follows analytics calls from the game's helpers and the ad record builder to the fake backend,
 * checking names, parameter order and timing. Records become events by dropping absent values;
 * before the backend is ready they wait in bounded queues, and afterwards they are sent within the
 * call. The waiting items drain one per frame, starting on the frame after initialisation.
 * Initialisation also sets the user id and device properties, so tests that care about exact
 * events clear the list after BecomeReady, and tests that alter the fake device do so before it.
 */
#include <string>
#include <utility>
#include <vector>

#include "AnalyticsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tracking/TrackerLogEvent.h"
#include "tracking/analytics/AnalyticsRecords.h"
#include "tracking/analytics/Event_AD_TRACK.h"

using analytics_testing::AnalyticsTest;
using nTracker::eBoosterCurrency;
using nTracker::eBoosterProduct;
using nTracker::eLevelAction;
using nTracker::TrackerLogEvent;
using Vantor::Tracking::e_ad_action;
using Vantor::Tracking::e_ad_format;
using Vantor::Tracking::e_ad_platform;
using Vantor::Tracking::Event_AD_TRACK;
using Vantor::Tracking::FirebaseTracking;
using Vantor::Tracking::RecordProperties;
using Vantor::Tracking::ToEvent;

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Parameters are a vector of pairs, not a map, so comparing two of them also compares their order.
struct Expected {
  std::string name;
  Parameters parameters;
};

void ExpectEvents(const std::vector<platform::AnalyticsEvent>& events, const std::vector<Expected>& expected) {
  // The size check must be fatal, since the loop indexes both lists by the same i. ASSERT leaves
  // just this helper, so the calling test carries on.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].name, expected[i].name) << i;
    EXPECT_EQ(events[i].parameters, expected[i].parameters) << i << " " << expected[i].name;
  }
}

// "eventName" supplies the event's name and is not sent as a parameter. The text "NONE" counts as
// absent, for the name as well, so a record with nothing else present gives no event at all.
TEST(RecordConversion, LeavesOutAbsentAndNoneValuesButKeepsEmptyText) {
  struct Case {
    const char* what;
    RecordProperties properties;
    std::optional<Expected> event;
  } cases[] = {
      {"only the name", {{"eventName", "ad_track"}, {"placement", std::nullopt}}, Expected{"ad_track", {}}},
      {"empty text is sent",
       {{"eventName", "e"}, {"placement", std::string()}},
       Expected{"e", {{"placement", ""}}}},
      {"NONE and absent left out",
       {{"eventName", "e"}, {"a", "NONE"}, {"b", std::nullopt}, {"c", "x"}},
       Expected{"e", {{"c", "x"}}}},
      {"nothing present", {{"eventName", "NONE"}, {"a", std::nullopt}}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto event = ToEvent(c.properties);
    ASSERT_EQ(event.has_value(), c.event.has_value()) << c.what;
    // Both sides are known to agree here, so an absent event ends the case before either optional
    // is dereferenced.
    if (!event) continue;
    EXPECT_EQ(event->name, c.event->name) << c.what;
    EXPECT_EQ(event->parameters, c.event->parameters) << c.what;
  }
}

// The game's calls in one table: names, parameters and their order are what the backend gets.
TEST_F(AnalyticsTest, TheGamesCallsSendTheirEventsWithParametersInOrder) {
  BecomeReady();
  analytics().events.clear();
  TrackerLogEvent::LogEventNormalLevel(5, eLevelAction::_start, 0, 0, 0, 0);
  // The numbers after the action are turns, duration, added tubes and undos: 14, 33, 1, 2 become
  // turn_play 14, duration 33, booster_pillar 1 and booster_rollback 2. Distinct values make a
  // swapped argument show up.
  TrackerLogEvent::LogEventNormalLevel(5, eLevelAction::_finish, 14, 33, 1, 2);
  TrackerLogEvent::LogEventNormalLevel(6, eLevelAction::_replay, 3, 7, 0, 1);
  TrackerLogEvent::LogEventNormalLevel(6, eLevelAction::_quit, 4, 9, 1, 0);
  // Takes its arguments in the same order as a normal level, but sends the parameters in another:
  // pillar, rollback, duration, then turn_play.
  TrackerLogEvent::LogEventSpecialLevel(2, eLevelAction::_finish, 20, 50, 2, 3);
  TrackerLogEvent::LogEventDeclineSpecialLevel(3);
  TrackerLogEvent::LogEventUseBooster(eBoosterProduct::_morepillar, eBoosterCurrency::_none);
  TrackerLogEvent::LogEventUseBooster(eBoosterProduct::_rollback, eBoosterCurrency::_none);
  TrackerLogEvent::TrackEventClickButton("menu_shopskin", "");
  TrackerLogEvent::TrackEventClickButton("setting_sound", "on");
  // The item and unlock numbers are mapped to text: 2 becomes _pillar and 1 becomes _coin here. In
  // the next two calls 3 and 4 become _theme and _ball, and 0 and 3 become _ads and _free. The
  // bool is sent as in_process.
  TrackerLogEvent::LogEventUnlockSkinItem(500, false, /*Tube*/ 2, /*Coin*/ 1, "tube_3");
  TrackerLogEvent::LogEventUnlockSkinItem(0, true, /*Theme*/ 3, /*Reward*/ 0, "theme_1");
  TrackerLogEvent::LogEventUnlockSkinItem(0, false, /*Lid*/ 4, /*Free*/ 3, "lid_1");

  ExpectEvents(analytics().events,
               {
                   {"level_status",
                    {{"level", "5"}, {"action_name", "_start"}, {"turn_play", "0"}, {"booster_rollback", "0"},
                     {"duration", "0"}, {"booster_pillar", "0"}}},
                   {"level_status",
                    {{"level", "5"}, {"action_name", "_finish"}, {"turn_play", "14"}, {"booster_rollback", "2"},
                     {"duration", "33"}, {"booster_pillar", "1"}}},
                   {"level_status",
                    {{"level", "6"}, {"action_name", "_replay"}, {"turn_play", "3"}, {"booster_rollback", "1"},
                     {"duration", "7"}, {"booster_pillar", "0"}}},
                   {"level_status",
                    {{"level", "6"}, {"action_name", "_quit"}, {"turn_play", "4"}, {"booster_rollback", "0"},
                     {"duration", "9"}, {"booster_pillar", "1"}}},
                   {"level_special",
                    {{"level", "2"}, {"action_name", "_finish"}, {"booster_pillar", "2"}, {"booster_rollback", "3"},
                     {"duration", "50"}, {"turn_play", "20"}}},
                   {"level_special", {{"level", "3"}, {"action_name", "_decline"}}},
                   {"booster", {{"product_id", "_morepillar"}, {"currency", "_none"}, {"action_name", "_in"}}},
                   {"booster", {{"product_id", "_rollback"}, {"currency", "_none"}, {"action_name", "_in"}}},
                   {"click_button", {{"position", "menu_shopskin"}, {"value", ""}}},
                   {"click_button", {{"position", "setting_sound"}, {"value", "on"}}},
                   {"unlock_item",
                    {{"item_type", "_pillar"}, {"item_id", "tube_3"}, {"unlock_type", "_coin"}, {"cost", "500"},
                     {"in_process", "_no"}}},
                   {"unlock_item",
                    {{"item_type", "_theme"}, {"item_id", "theme_1"}, {"unlock_type", "_ads"}, {"cost", "0"},
                     {"in_process", "_yes"}}},
                   {"unlock_item",
                    {{"item_type", "_ball"}, {"item_id", "lid_1"}, {"unlock_type", "_free"}, {"cost", "0"},
                     {"in_process", "_no"}}},
               });
}

TEST_F(AnalyticsTest, WhatWaitedIsSentOnePerFrameRecordsFirstOnceTheBackendIsReady) {
  // The calls alternate between records and plain items on purpose: the booster is logged last but
  // must leave second, ahead of the bare event and the user property.
  TrackerLogEvent::TrackEventClickButton("menu_setting", "");
  FirebaseTracking::LogEvent(std::string("bare_event"));
  FirebaseTracking::SetUserProperty("unlock_level", "4");
  TrackerLogEvent::LogEventUseBooster(eBoosterProduct::_rollback, eBoosterCurrency::_none);
  eng::FrameRunner::Run(5);
  EXPECT_TRUE(analytics().events.empty()) << "nothing goes out before the backend is ready";
  EXPECT_EQ(FirebaseTracking::QueuedItems(), 4u);

  BecomeReady();  // that frame initialises; draining starts on the next
  const auto sentAtReady = analytics().events.size();
  EXPECT_EQ(sentAtReady, 0u);
  std::vector<std::string> perFrame;
  for (int frame = 0; frame < 4; ++frame) {
    eng::FrameRunner::Run(1);
    // Notes the newest event after each frame. The fourth frame sends the user property, which
    // adds no event, so "bare_event" shows up twice in the expected list although it was sent
    // once.
    perFrame.push_back(analytics().events.empty() ? "" : analytics().events.back().name);
    EXPECT_EQ(FirebaseTracking::QueuedItems(), size_t(3 - frame)) << frame;
  }
  EXPECT_EQ(perFrame, (std::vector<std::string>{"click_button", "booster", "bare_event", "bare_event"}));
  EXPECT_EQ(analytics().UserProperty("unlock_level"), "4");
}

TEST_F(AnalyticsTest, AFullQueueDropsItsOldestAndCountsIt) {
  // The capture has to exist before the loop, because the expected message is logged at the first
  // drop.
  eng::LogCapture log;
  const size_t extra = 3;
  // With three calls over the limit, p0, p1 and p2 are pushed out and p3 becomes the oldest one
  // left.
  for (size_t i = 0; i < FirebaseTracking::kQueueLimit + extra; ++i) {
    TrackerLogEvent::TrackEventClickButton("p" + std::to_string(i), "");
  }
  EXPECT_EQ(FirebaseTracking::QueuedItems(), FirebaseTracking::kQueueLimit);
  EXPECT_EQ(FirebaseTracking::DroppedItems(), extra);
  EXPECT_TRUE(log.Contains("Analytics queue of records full: the oldest was dropped (1 dropped so far)"));

  BecomeReady();
  eng::FrameRunner::Run(1);
  ASSERT_FALSE(analytics().events.empty());
  EXPECT_EQ(analytics().events.front().Parameter("position"), "p3") << "the oldest three were dropped";
}

TEST_F(AnalyticsTest, InitialisationSetsTheUserIdAndDeviceProperties) {
  fakes_->device->processor = "A processor name much longer than thirty-six characters";
  // The first two figures multiply to 64 GiB plus five blocks of 4096 bytes; the surplus shows
  // that the capacity is cut down to whole units, giving "64".
  fakes_->device->storage = platform::StorageFigures{4096, (uint64_t(64) << 30) / 4096 + 5, 0};
  fakes_->device->screenDpi = 420.9f;
  BecomeReady();
  EXPECT_EQ(analytics().userId, "fake-install-id");
  EXPECT_EQ(analytics().UserProperty("device_ram"), "4096");
  // The name is cut after 36 characters, which falls inside the word "thirty".
  EXPECT_EQ(analytics().UserProperty("device_chip"), "A processor name much longer than th");
  // The fraction is dropped rather than rounded: 420.9 is sent as 420.
  EXPECT_EQ(analytics().UserProperty("device_dpi"), "420");
  EXPECT_EQ(analytics().UserProperty("device_capacity"), "64");
  EXPECT_EQ(analytics().UserProperty("status_internet"), "_1");
}

TEST_F(AnalyticsTest, UnreadableStorageSkipsOnlyTheCapacity) {
  // With no storage figures the capacity property is left unset rather than sent as zero, and the
  // other properties still go out.
  fakes_->device->storage = std::nullopt;
  BecomeReady();
  EXPECT_FALSE(analytics().UserProperty("device_capacity").has_value());
  EXPECT_TRUE(analytics().UserProperty("device_dpi").has_value());
}

TEST_F(AnalyticsTest, ReachabilityIsReportedAgainOnlyWhenItChanges) {
  BecomeReady();
  auto statusCount = [&] {
    int n = 0;
    // The fake keeps an entry for each time a property is set, so repeats can be counted here,
    // while UserProperty gives the current value.
    for (const auto& [name, value] : analytics().userProperties) n += name == "status_internet";
    return n;
  };
  EXPECT_EQ(statusCount(), 1);
  eng::FrameRunner::RunSeconds(21.0f);
  EXPECT_EQ(statusCount(), 1) << "unchanged: not sent again";
  fakes_->network->reachability = platform::Reachability::NotReachable;
  // The change is noticed by a check made while frames run, not at the moment it happens, so time
  // has to pass before the second report.
  eng::FrameRunner::RunSeconds(10.5f);
  EXPECT_EQ(statusCount(), 2);
  EXPECT_EQ(analytics().UserProperty("status_internet"), "_0");
}

TEST_F(AnalyticsTest, AdRecordsLeaveOutWhatTheUnitDoesNotKnow) {
  BecomeReady();
  analytics().events.clear();
  fakes_->network->reachability = platform::Reachability::NotReachable;
  // The NONE platform disappears from the event, but the empty placement is kept. status_internet
  // is added last, from the reachability at the time of this record, and has no underscore, unlike
  // the user property of that name.
  Event_AD_TRACK::Create(e_ad_platform::NONE, e_ad_format::_inter, e_ad_action::_show_fail)
      .SetAdUnitName("fairbid-unit")
      .SetNetworkErrorInfo("ad_not_ready")
      .SetPlacement("")
      .Track();
  fakes_->network->reachability = platform::Reachability::ViaCarrier;
  Event_AD_TRACK::Create(e_ad_platform::_applovin, e_ad_format::_reward_ads, e_ad_action::_load)
      .SetAdSource("AppLovin")
      .Track();
  ExpectEvents(analytics().events,
               {
                   {"ad_track",
                    {{"ad_format", "_inter"}, {"action_name", "_show_fail"}, {"ad_unit_name", "fairbid-unit"},
                     {"network_error_info", "ad_not_ready"}, {"placement", ""}, {"status_internet", "0"}}},
                   {"ad_track",
                    {{"ad_platform", "_applovin"}, {"ad_format", "_reward_ads"}, {"action_name", "_load"},
                     {"ad_source", "AppLovin"}, {"status_internet", "1"}}},
               });
}

TEST_F(AnalyticsTest, WithoutASenderInTheSceneEventsGoStraightToTheService) {
  // From here on sender_ must not be used. The fakes belong to the fixture, not the engine, so
  // analytics() still works.
  eng::Engine::Reset();  // the sender component is gone
  TrackerLogEvent::TrackEventClickButton("menu_setting", "");
  // The backend was never marked ready in this test, yet the event arrives at once: waiting needs
  // a sender that can drain the queue later.
  EXPECT_EQ(analytics().Count("click_button"), 1);
  EXPECT_EQ(FirebaseTracking::QueuedItems(), 0u);
}

}  // namespace
