/*
 * Calls the static logging functions and compares what came out with exact expected names, values
 * and order. The fixture installs the fake services before each test, so the first and last tests
 * read the calls back from the fakes' recorded lists. The middle test drops the fakes first and
 * reads the log instead.
 */
#include <string>
#include <utility>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "tracking/AdjustEventTracking.h"
#include "tracking/TrackerLogEvent.h"

using nTracker::AdjustEventTracking;
using nTracker::eBoosterCurrency;
using nTracker::eBoosterProduct;
using nTracker::eLevelAction;
using nTracker::TrackerLogEvent;
using testing_services::ServicesTest;

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The parameter order is part of what the analytics backend receives.
TEST_F(ServicesTest, GameEventsReachTheAnalyticsServiceWithTheirParametersInOrder) {
  // Each count has its own value, so swapped arguments would show: 12 comes out as turn_play, 40
  // as duration, 1 as booster_pillar and 2 as booster_rollback.
  TrackerLogEvent::LogEventNormalLevel(7, eLevelAction::_finish, 12, 40, 1, 2);
  TrackerLogEvent::LogEventSpecialLevel(3, eLevelAction::_quit, 5, 9, 0, 1);
  TrackerLogEvent::LogEventDeclineSpecialLevel(4);
  TrackerLogEvent::LogEventUseBooster(eBoosterProduct::_rollback, eBoosterCurrency::_none);
  TrackerLogEvent::TrackEventClickButton("setting_sound", "off");
  TrackerLogEvent::LogEventUnlockSkinItem(300, true, /*Lid*/ 4, /*Coin*/ 1, "lid_2");
  // This sets a user property and adds no event, which is why seven calls leave six expected
  // entries.
  TrackerLogEvent::SetUserPropertyLevel(8);

  const auto& events = fakes().analytics->events;
  struct Expected {
    const char* name;
    Parameters parameters;
  } expected[] = {
      {"level_status",
       {{"level", "7"}, {"action_name", "_finish"}, {"turn_play", "12"}, {"booster_rollback", "2"}, {"duration", "40"},
        {"booster_pillar", "1"}}},
      {"level_special",
       {{"level", "3"}, {"action_name", "_quit"}, {"booster_pillar", "0"}, {"booster_rollback", "1"}, {"duration", "9"},
        {"turn_play", "5"}}},
      {"level_special", {{"level", "4"}, {"action_name", "_decline"}}},
      {"booster", {{"product_id", "_rollback"}, {"currency", "_none"}, {"action_name", "_in"}}},
      {"click_button", {{"position", "setting_sound"}, {"value", "off"}}},
      {"unlock_item",
       {{"item_type", "_ball"}, {"item_id", "lid_2"}, {"unlock_type", "_coin"}, {"cost", "300"}, {"in_process", "_yes"}}},
  };
  // Must stop the test on a mismatch, because the loop below indexes expected by the number of
  // recorded events.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].name, expected[i].name) << i;
    EXPECT_EQ(events[i].parameters, expected[i].parameters) << expected[i].name;
  }
  EXPECT_EQ(fakes().analytics->UserProperty("unlock_level"), "8");
}

TEST_F(ServicesTest, TheLocalAnalyticsStandInWritesTrackEventLines) {
  // Removing the fakes must come before the calls below, or these would be recorded by the fake
  // instead of logged. TearDown resets the empty optional again, which does nothing.
  fakes_.reset();
  eng::LogCapture log;
  TrackerLogEvent::TrackEventClickButton("menu_setting", "");
  TrackerLogEvent::SetUserPropertyLevel(3);
  EXPECT_TRUE(log.Contains("track_event: click_button position=menu_setting value="));
  EXPECT_TRUE(log.Contains("set_user_properties :unlock_level 3"));
}

TEST_F(ServicesTest, OnlyTheMilestoneLevelWinsSendTheirAttributionToken) {
  // 29 and 31 sit on both sides of 30, while 1, 55 and 90 are further levels that must add
  // nothing. Comparing the whole list also catches a repeated or reordered token.
  for (int level : {1, 29, 30, 31, 40, 55, 80, 90}) AdjustEventTracking::OnWinLevel(level);
  EXPECT_EQ(fakes().attribution->events, (std::vector<std::string>{AdjustEventTracking::fs_level_win_30,
                                                                   AdjustEventTracking::fs_level_win_40,
                                                                   AdjustEventTracking::fs_level_win_80}));
}

}  // namespace
