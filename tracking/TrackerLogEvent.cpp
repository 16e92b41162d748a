#include "tracking/TrackerLogEvent.h"

#include "platform/Services.h"

namespace nTracker {
namespace {

void Send(const AnalyticsEvent& event) {
  auto analytics = platform::Services::Current().analytics;
  analytics->LogEvent(event);
}

AnalyticsEvent LevelEvent(const char* name, int level, eLevelAction action, int moveCount, int timePlay,
                          int addTubeCount, int undoCount, bool special) {
  AnalyticsEvent e{name, {}};
  e.parameters.emplace_back("level", std::to_string(level));
  e.parameters.emplace_back("action_name", ToString(action));
  if (special) {
    e.parameters.emplace_back("booster_pillar", std::to_string(addTubeCount));
    e.parameters.emplace_back("booster_rollback", std::to_string(undoCount));
    e.parameters.emplace_back("duration", std::to_string(timePlay));
    e.parameters.emplace_back("turn_play", std::to_string(moveCount));
  } else {
    e.parameters.emplace_back("turn_play", std::to_string(moveCount));
    e.parameters.emplace_back("booster_rollback", std::to_string(undoCount));
    e.parameters.emplace_back("duration", std::to_string(timePlay));
    e.parameters.emplace_back("booster_pillar", std::to_string(addTubeCount));
  }
  return e;
}

}  // namespace

const char* ToString(eLevelAction action) {
  switch (action) {
    case eLevelAction::_start: return "_start";
    case eLevelAction::_finish: return "_finish";
    case eLevelAction::_replay: return "_replay";
    case eLevelAction::_quit: return "_quit";
    case eLevelAction::_decline: return "_decline";
    case eLevelAction::NONE: break;
  }
  return "NONE";
}

const char* ToString(eBoosterProduct product) {
  switch (product) {
    case eBoosterProduct::_morepillar: return "_morepillar";
    case eBoosterProduct::_rollback: return "_rollback";
    case eBoosterProduct::NONE: break;
  }
  return "NONE";
}

const char* ToString(eBoosterCurrency currency) {
  switch (currency) {
    case eBoosterCurrency::_ads: return "_ads";
    case eBoosterCurrency::_none: return "_none";
    case eBoosterCurrency::NONE: break;
  }
  return "NONE";
}

void TrackerLogEvent::LogEventNormalLevel(int level, eLevelAction actionName, int moveCount, int timePlay,
                                          int addTubeCount, int undoCount) {
  Send(LevelEvent("level_status", level, actionName, moveCount, timePlay, addTubeCount, undoCount, false));
}

void TrackerLogEvent::LogEventSpecialLevel(int level, eLevelAction actionName, int moveCount, int timePlay,
                                           int addTubeCount, int undoCount) {
  Send(LevelEvent("level_special", level, actionName, moveCount, timePlay, addTubeCount, undoCount, true));
}

void TrackerLogEvent::LogEventDeclineSpecialLevel(int level) {
  Send({"level_special", {{"level", std::to_string(level)}, {"action_name", "_decline"}}});
}

void TrackerLogEvent::LogEventUseBooster(eBoosterProduct productID, eBoosterCurrency currency) {
  Send({"booster", {{"product_id", ToString(productID)}, {"currency", ToString(currency)}, {"action_name", "_in"}}});
}

void TrackerLogEvent::TrackEventClickButton(const std::string& position, const std::string& value) {
  Send({"click_button", {{"position", position}, {"value", value}}});
}

void TrackerLogEvent::LogEventUnlockSkinItem(int cost, bool inProcess, int itemType, int unlockType,
                                             const std::string& itemId) {
  const char* type = itemType == 2 ? "_pillar" : itemType == 3 ? "_theme" : "_ball";
  const char* unlock = unlockType == 0 ? "_ads" : unlockType == 1 ? "_coin" : "_free";
  Send({"unlock_item",
        {{"item_type", type},
         {"item_id", itemId},
         {"unlock_type", unlock},
         {"cost", std::to_string(cost)},
         {"in_process", inProcess ? "_yes" : "_no"}}});
}

void TrackerLogEvent::SetUserPropertyLevel(int level) {
  auto analytics = platform::Services::Current().analytics;
  analytics->SetUserProperty("unlock_level", std::to_string(level));
}

}  // namespace nTracker
