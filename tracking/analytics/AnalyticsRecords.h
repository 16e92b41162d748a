#pragma once
// The game's event records. Each lists its properties in the order they are sent; the event
// name comes first. Enumerated values are sent by name, their NONE left out; numbers are sent
// as decimal text; an unset optional text is left out while an empty one is sent empty.
#include <optional>
#include <string>

#include "tracking/analytics/EventRecord.h"

namespace Analytics {

enum class eLevelAction { NONE = 0, _start, _finish, _replay, _quit, _decline };
enum class eBoosterProduct { NONE = 0, _morepillar, _rollback };
enum class eBoosterCurrency { NONE = 0, _ads, _none };
enum class eBoosterAction { NONE = 0, _in, _out };
enum class eItemType { NONE = 0, _ball, _theme, _pillar };
enum class eUnlockType { NONE = 0, _coin, _ads, _free };
enum class eInProcess { NONE = 0, _yes, _no };

const char* ToString(eLevelAction value);
const char* ToString(eBoosterProduct value);
const char* ToString(eBoosterCurrency value);
const char* ToString(eBoosterAction value);
const char* ToString(eItemType value);
const char* ToString(eUnlockType value);
const char* ToString(eInProcess value);

using Text = std::optional<std::string>;


struct Feature_LEVEL_STATUS {
  Text level;
  eLevelAction action_name = eLevelAction::NONE;
  Text turn_play, booster_rollback, duration, booster_pillar;
  Vantor::Tracking::RecordProperties Properties() const;
};

struct Feature_LEVEL_SPECIAL {
  Text level;
  eLevelAction action_name = eLevelAction::NONE;
  Text booster_pillar, booster_rollback, duration, turn_play;
  Vantor::Tracking::RecordProperties Properties() const;
};

struct Feature_BOOSTER {
  eBoosterProduct product_id = eBoosterProduct::NONE;
  eBoosterCurrency currency = eBoosterCurrency::NONE;
  eBoosterAction action_name = eBoosterAction::NONE;
  Vantor::Tracking::RecordProperties Properties() const;
};

struct Feature_CLICK_BUTTON {
  Text position, value;
  Vantor::Tracking::RecordProperties Properties() const;
};

struct Feature_UNLOCK_ITEM {
  eItemType item_type = eItemType::NONE;
  Text item_id;
  eUnlockType unlock_type = eUnlockType::NONE;
  Text cost;
  eInProcess in_process = eInProcess::NONE;
  Vantor::Tracking::RecordProperties Properties() const;
};

}  // namespace Analytics
