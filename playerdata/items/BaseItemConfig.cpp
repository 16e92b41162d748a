/*
 * Turns the unlock and item type enumerators into fixed strings; a value that is no enumerator,
 * such as 2 cast to the unlock type, falls past the switch and gives "Unknown".
 */
#include "playerdata/items/BaseItemConfig.h"

namespace nDataConfig {

const char* ToString(eUnlockType type) {
  switch (type) {
    case eUnlockType::Reward: return "Reward";
    case eUnlockType::Coin: return "Coin";
    case eUnlockType::Free: return "Free";
  }
  return "Unknown";
}

namespace nItemConfig {

const char* ToString(eItemType type) {
  switch (type) {
    case eItemType::None: return "None";
    case eItemType::Ball: return "Ball";
    case eItemType::Tube: return "Tube";
    case eItemType::Theme: return "Theme";
    case eItemType::Lid: return "Lid";
  }
  return "Unknown";
}

}  // namespace nItemConfig
}  // namespace nDataConfig
