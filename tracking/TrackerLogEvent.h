#pragma once
// The game's analytics calls. Each builds one event (name and ordered parameters) and hands it
// to the analytics sender; until the sender is started the events are only written to the log.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nTracker {

enum class eLevelAction { NONE = 0, _start, _finish, _replay, _quit, _decline };
enum class eBoosterProduct { NONE = 0, _morepillar, _rollback };
enum class eBoosterCurrency { NONE = 0, _ads, _none };

const char* ToString(eLevelAction action);
const char* ToString(eBoosterProduct product);
const char* ToString(eBoosterCurrency currency);

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;  // in send order
  std::string Parameter(const std::string& key) const;
};

// Where events go. The default writes "track_event: " lines to the log; the analytics sender
// replaces it when it starts, tests replace it to read the events.
using AnalyticsSink = std::function<void(const AnalyticsEvent&)>;
void SetAnalyticsSink(AnalyticsSink sink);
void ResetAnalyticsSink();
// User properties go through the same door ("set_user_properties :" lines by default).
using UserPropertySink = std::function<void(const std::string& name, const std::string& value)>;
void SetUserPropertySink(UserPropertySink sink);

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
