#pragma once
// Item records: the cosmetic items (ball, tube, lid skins and themes) the player can own and use.
// Each kind of record overrides the three operations; records are immutable once loaded.
#include <string>

#include "playerdata/items/ItemPicture.h"

namespace nDataConfig {

// How an item is obtained.
enum class eUnlockType { Reward = 0, Coin = 1, Free = 3 };
const char* ToString(eUnlockType type);

namespace nItemConfig {

enum class eItemType { None = 0, Ball = 1, Tube = 2, Theme = 3, Lid = 4 };
const char* ToString(eItemType type);  // the enumeration's spelling: "None", "Ball", ...

class BaseItemConfig {
 public:
  virtual ~BaseItemConfig() = default;

  virtual std::string GetItemStr() const = 0;   // "Ball", "Tube", "Theme" or "Lid"
  virtual eItemType GetItemType() const = 0;
  virtual bool IsPreviewFullFrame() const = 0;  // themes show their preview larger

  std::string itemId;      // unique within its kind; compared exactly, case-sensitive
  ItemPicture previewImg;  // the picture of the shop, the unlock-progress bar and the unlock pop-up
  eUnlockType unlockType = eUnlockType::Reward;
  int levelUnlock = 0;     // compared with the zero-based playing level
  int coinPrice = 0;
};

}  // namespace nItemConfig
}  // namespace nDataConfig
