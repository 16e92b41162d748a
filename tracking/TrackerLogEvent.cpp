/*
 * Translates the game's plain numbers, flags and enumeration values into analytics records and
 * passes each filled record to FirebaseTracking. Numbers become decimal text here because the
 * record fields hold optional text. Nothing is kept between calls; whether an event goes out at
 * once or waits in a queue is decided by the sender.
 */
#include "tracking/TrackerLogEvent.h"

#include "tracking/analytics/FirebaseTracking.h"

namespace nTracker {
namespace {

using Vantor::Tracking::FirebaseTracking;

// The catalogue's item and unlock kinds this side names.
constexpr int kTubeItem = 2;
constexpr int kThemeItem = 3;
// These numbers must stay equal to the catalogue's, because callers pass its values as plain ints.
constexpr int kRewardUnlock = 0;
constexpr int kCoinUnlock = 1;

// Both level records carry the same fields (sent in a different order).
template <class Record>
Record LevelRecord(int level, eLevelAction actionName, int moveCount, int timePlay, int addTubeCount, int undoCount) {
  // Filled by field name because the two record types declare their fields in different orders.
  // Filling by position would put the move count into turn_play for one record and into
  // booster_pillar for the other.
  Record record;
  record.level = std::to_string(level);
  record.action_name = actionName;
  record.turn_play = std::to_string(moveCount);
  record.booster_rollback = std::to_string(undoCount);
  record.duration = std::to_string(timePlay);
  record.booster_pillar = std::to_string(addTubeCount);
  return record;
}

}  // namespace

void TrackerLogEvent::LogEventNormalLevel(int level, eLevelAction actionName, int moveCount, int timePlay,
                                          int addTubeCount, int undoCount) {
  FirebaseTracking::LogEvent(
      LevelRecord<Analytics::Feature_LEVEL_STATUS>(level, actionName, moveCount, timePlay, addTubeCount, undoCount));
}

void TrackerLogEvent::LogEventSpecialLevel(int level, eLevelAction actionName, int moveCount, int timePlay,
                                           int addTubeCount, int undoCount) {
  FirebaseTracking::LogEvent(
      LevelRecord<Analytics::Feature_LEVEL_SPECIAL>(level, actionName, moveCount, timePlay, addTubeCount, undoCount));
}

void TrackerLogEvent::LogEventDeclineSpecialLevel(int level) {
  // Only the level and the action are set. The other four texts stay unset, so they are missing
  // from the event instead of being sent as "0".
  Analytics::Feature_LEVEL_SPECIAL record;
  record.level = std::to_string(level);
  record.action_name = eLevelAction::_decline;
  FirebaseTracking::LogEvent(record);
}

void TrackerLogEvent::LogEventUseBooster(eBoosterProduct productID, eBoosterCurrency currency) {
  // The braces fill the fields in declaration order: product, currency, action. The action is
  // fixed to _in for this call.
  FirebaseTracking::LogEvent(Analytics::Feature_BOOSTER{productID, currency, Analytics::eBoosterAction::_in});
}

void TrackerLogEvent::TrackEventClickButton(const std::string& position, const std::string& value) {
  FirebaseTracking::LogEvent(Analytics::Feature_CLICK_BUTTON{position, value});
}

void TrackerLogEvent::LogEventUnlockSkinItem(int cost, bool inProcess, int itemType, int unlockType,
                                             const std::string& itemId) {
  using namespace Analytics;
  Feature_UNLOCK_ITEM record;
  // Every kind that is neither a tube nor a theme (balls and lids) is reported as a ball.
  record.item_type = itemType == kTubeItem ? eItemType::_pillar : itemType == kThemeItem ? eItemType::_theme
                                                                                          : eItemType::_ball;
  record.item_id = itemId;
  // 0 is reported as _ads and 1 as _coin; every other value, such as the catalogue's 3, becomes
  // _free. The two enumerations are numbered differently, so a cast would give the wrong name.
  record.unlock_type = unlockType == kRewardUnlock ? eUnlockType::_ads
                       : unlockType == kCoinUnlock ? eUnlockType::_coin
                                                   : eUnlockType::_free;
  record.cost = std::to_string(cost);
  record.in_process = inProcess ? eInProcess::_yes : eInProcess::_no;
  FirebaseTracking::LogEvent(record);
}

// Sets a property of the user instead of logging an event.
void TrackerLogEvent::SetUserPropertyLevel(int level) { FirebaseTracking::SetUserPropertyLevel(level); }

}  // namespace nTracker
