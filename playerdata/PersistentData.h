#pragma once
// The player's own persisted values: coins, level counters, the sound and vibration switches,
// which items are owned and which item of each kind is in use. Holders live for the process;
// Init (once per process, after the item catalogues are loaded) renews them and applies the
// first-run defaults. The first run is told only by absent keys.
#include <functional>
#include <string>

#include "playerdata/PrefsValue.h"
#include "playerdata/items/BaseItemConfig.h"

namespace nController {

class PersistentData {
 public:
  template <class T>
  using PrefsValue = lib::tarn::PersistentDataObject::PrefsValue<T>;
  template <class T>
  using PrefsValueAdditionSuffixes = lib::tarn::PersistentDataObject::PrefsValueAdditionSuffixes<T>;
  using PrefsNativeInt = lib::tarn::PersistentDataObject::PrefsNativeInt;
  using BaseItemConfig = nDataConfig::nItemConfig::BaseItemConfig;
  using eItemType = nDataConfig::nItemConfig::eItemType;
  using eUnlockType = nDataConfig::eUnlockType;

  // The counters read inside their range (see StoreLayout).
  static PrefsValue<int>& Coin();                 // "Coin", 100
  static PrefsValue<int>& PlayingLevel();         // "PlayingLevel", 0 (zero-based)
  static PrefsValue<int>& PlayingLevelSpecial();  // "PlayingLevelSpecial", 0
  static PrefsNativeInt& UndoLeft();              // "UndoLeft", 5 (native integer)
  static PrefsNativeInt& AddTubeLeft();           // "AddTubeLeft", 2 (native integer)
  static PrefsValue<bool>& Sound();               // "Sound", true
  static PrefsValue<bool>& Vibration();           // "Vibration", true
  static PrefsValueAdditionSuffixes<bool>& IsUnlockItem();  // "IsUnlockItem_" + item id, false
  static PrefsValue<std::string>& UsingTubeId();  // "UsingTubeId", ""
  static PrefsValue<std::string>& UsingBallId();
  static PrefsValue<std::string>& UsingThemeId();
  static PrefsValue<std::string>& UsingLidId();

  // Renews every holder (dropping earlier subscribers), then InitUnlock and InitUsingItem.
  static void Init();
  // Owns the first tube, ball, theme and lid (in that order).
  static void InitUnlock();
  // Fills each using-item id that is empty or only white space with its catalogue's first id.
  static void InitUsingItem();

  // Marks the item owned and reports the unlock, unless it was owned already (then nothing).
  // `isInProcess`: the unlock comes from the unlock-progress reward after a win.
  static void UnlockItem(const BaseItemConfig* itemConfig, bool isInProcess);
  // Makes the item the one in use for its kind (no ownership check; callers unlock first).
  static void SetUseItem(const BaseItemConfig* item);

  // Receives every reported unlock; the analytics side installs one at start-up. Until then,
  // and after installing an empty function, unlocks are written to the log.
  using UnlockItemReporter = std::function<void(int cost, bool inProcess, eItemType itemType,
                                                eUnlockType unlockType, const std::string& itemId)>;
  static void SetUnlockItemReporter(UnlockItemReporter reporter);

 private:
  static PrefsValue<std::string>* UsingIdOf(eItemType type);
  static void InitUsingItem(eItemType type);
};

}  // namespace nController
