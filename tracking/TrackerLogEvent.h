#pragma once
// The game's analytics calls. Each fills one of the game's records (tracking/analytics/
// AnalyticsRecords.h) and hands it to the sender, which sends it once the analytics backend is
// ready. Tests read the events through a fake analytics service (tests/doubles).
#include <string>

#include "platform/AnalyticsService.h"
#include "tracking/analytics/AnalyticsRecords.h"

namespace nTracker {

using Analytics::eBoosterCurrency;
using Analytics::eBoosterProduct;
using Analytics::eLevelAction;
using Analytics::ToString;

// One event: its name and its parameters in send order.
using AnalyticsEvent = platform::AnalyticsEvent;

class TrackerLogEvent {
 public:
  static void LogEventNormalLevel(int level, eLevelAction actionName, int moveCount, int timePlay, int addTubeCount,
                                  int undoCount);
  static void LogEventSpecialLevel(int level, eLevelAction actionName, int moveCount, int timePlay, int addTubeCount,
                                   int undoCount);
  static void LogEventDeclineSpecialLevel(int level);
  static void LogEventUseBooster(eBoosterProduct productID, eBoosterCurrency currency);
  static void TrackEventClickButton(const std::string& position, const std::string& value);
  // itemType / unlockType are the item catalogue's enumeration values (Ball 1, Tube 2, Theme 3,
  // Lid 4; Reward 0, Coin 1, Free 3).
  static void LogEventUnlockSkinItem(int cost, bool inProcess, int itemType, int unlockType, const std::string& itemId);
  static void SetUserPropertyLevel(int level);
};

}  // namespace nTracker
