/*
 * Defines the text form in which the game's records leave the program: a name for each enumeration
 * value and an ordered property list for each record. The lists go to ToEvent, which takes the
 * first value as the event name and turns the rest into parameters. Key spelling and order here
 * therefore decide what the analytics side receives.
 */
#include "tracking/analytics/AnalyticsRecords.h"

namespace Analytics {
namespace {

using Vantor::Tracking::RecordProperties;

// Wraps a name as a set optional text. An enumeration left at NONE arrives here as "NONE", which
// ToEvent drops, so no special case is needed.
Text Enum(const char* name) { return std::string(name); }

}  // namespace

const char* ToString(eLevelAction value) {
  // The list starts with the name after NONE: _start is 1 and reads names[0], _decline is 5 and
  // reads names[4]. A new enumerator needs its name at the matching place, or the later names
  // shift.
  static const char* const names[] = {"_start", "_finish", "_replay", "_quit", "_decline"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eBoosterProduct value) {
  static const char* const names[] = {"_morepillar", "_rollback"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eBoosterCurrency value) {
  // "_none" is a real value and is sent; only the zero value NONE is left out.
  static const char* const names[] = {"_ads", "_none"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eBoosterAction value) {
  static const char* const names[] = {"_in", "_out"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eItemType value) {
  // Here _theme is 2 and _pillar is 3, while the item catalogue has Tube 2 and Theme 3, so
  // catalogue numbers must be mapped and not cast.
  static const char* const names[] = {"_ball", "_theme", "_pillar"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eUnlockType value) {
  static const char* const names[] = {"_coin", "_ads", "_free"};
  return Vantor::Tracking::EnumName(value, names);
}
const char* ToString(eInProcess value) {
  static const char* const names[] = {"_yes", "_no"};
  return Vantor::Tracking::EnumName(value, names);
}

RecordProperties Feature_LEVEL_STATUS::Properties() const {
  return {{"eventName", "level_status"}, {"level", level},
          {"action_name", Enum(ToString(action_name))},
          {"turn_play", turn_play}, {"booster_rollback", booster_rollback},
          {"duration", duration}, {"booster_pillar", booster_pillar}};
}

RecordProperties Feature_LEVEL_SPECIAL::Properties() const {
  // Same keys as level_status, but booster_pillar comes first after the action and turn_play comes
  // last.
  return {{"eventName", "level_special"}, {"level", level},
          {"action_name", Enum(ToString(action_name))},
          {"booster_pillar", booster_pillar}, {"booster_rollback", booster_rollback},
          {"duration", duration}, {"turn_play", turn_play}};
}

RecordProperties Feature_BOOSTER::Properties() const {
  return {{"eventName", "booster"},
          {"product_id", Enum(ToString(product_id))},
          {"currency", Enum(ToString(currency))},
          {"action_name", Enum(ToString(action_name))}};
}

RecordProperties Feature_CLICK_BUTTON::Properties() const {
  return {{"eventName", "click_button"}, {"position", position}, {"value", value}};
}

RecordProperties Feature_UNLOCK_ITEM::Properties() const {
  return {{"eventName", "unlock_item"},
          {"item_type", Enum(ToString(item_type))},
          {"item_id", item_id},
          {"unlock_type", Enum(ToString(unlock_type))},
          {"cost", cost},
          {"in_process", Enum(ToString(in_process))}};
}

}  // namespace Analytics
