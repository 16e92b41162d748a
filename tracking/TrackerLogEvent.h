#pragma once
// The game's analytics calls. Each builds one event (name and ordered parameters) and hands it
// to the analytics service of the installed bundle (platform/Services.h); the local stand-in
// writes them to the log as "track_event: " lines. Tests read the events through a fake
// analytics service (tests/doubles).
#include <string>

#include "platform/AnalyticsService.h"

namespace nTracker {

enum class eLevelAction { NONE = 0, _start, _finish, _replay, _quit, _decline };
enum class eBoosterProduct { NONE = 0, _morepillar, _rollback };
enum class eBoosterCurrency { NONE = 0, _ads, _none };

const char* ToString(eLevelAction action);
const char* ToString(eBoosterProduct product);
const char* ToString(eBoosterCurrency currency);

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
