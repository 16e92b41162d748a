/*
 * Keeps each of the player's values in a function-local static holder, built on first access and
 * handed out by reference. Init renews holders, then makes the first item of each kind owned and
 * puts it in use where no id is stored. Later unlocks and item choices go through the same
 * holders, and each new unlock goes to the installed reporter or, without one, to the log.
 */
#include "playerdata/PersistentData.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "playerdata/StoreLayout.h"
#include "playerdata/items/FirstItems.h"

namespace nController {
namespace {

namespace keys = StoreLayout;
using nDataConfig::nItemConfig::eItemType;
using nDataConfig::nItemConfig::FirstItemOf;

// The order of the first-run steps: tube, ball, theme, lid.
constexpr eItemType kFirstRunOrder[] = {eItemType::Tube, eItemType::Ball, eItemType::Theme, eItemType::Lid};

// Empty text counts as blank, because all_of is true for an empty range. The character is taken as
// unsigned because isspace is undefined for negative values, which bytes above 127 can be in a
// plain char.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void LogUnlock(int cost, bool inProcess, eItemType itemType, nDataConfig::eUnlockType unlockType,
               const std::string& itemId) {
  eng::Log::Info("Unlock item: " + itemId + " type " + nDataConfig::nItemConfig::ToString(itemType) + " unlock " +
                 nDataConfig::ToString(unlockType) + " cost " + std::to_string(cost) +
                 (inProcess ? " in process" : ""));
}

// A function-local static is built on first use, so a reporter can be installed even while other
// globals are still being initialised.
PersistentData::UnlockItemReporter& Reporter() {
  static PersistentData::UnlockItemReporter reporter;
  return reporter;
}

}  // namespace

// Each call returns the same object, which is what lets callers keep the reference; the accessors
// below work the same way.
PersistentData::PrefsValue<int>& PersistentData::Coin() {
  static PrefsValue<int> holder = keys::kCoin.Holder();
  return holder;
}

PersistentData::PrefsValue<int>& PersistentData::PlayingLevel() {
  static PrefsValue<int> holder = keys::kPlayingLevel.Holder();
  return holder;
}

PersistentData::PrefsValue<int>& PersistentData::PlayingLevelSpecial() {
  static PrefsValue<int> holder = keys::kPlayingLevelSpecial.Holder();
  return holder;
}

// The second argument is the value read while the key is absent, so sound is on until the player
// changes it.
PersistentData::PrefsValue<bool>& PersistentData::Sound() {
  static PrefsValue<bool> holder(keys::kSound, true);
  return holder;
}

PersistentData::PrefsValue<bool>& PersistentData::Vibration() {
  static PrefsValue<bool> holder(keys::kVibration, true);
  return holder;
}

PersistentData::PrefsValue<std::string>& PersistentData::UsingTubeId() {
  static PrefsValue<std::string> holder(keys::kUsingTubeId, "");
  return holder;
}

PersistentData::PrefsValue<std::string>& PersistentData::UsingBallId() {
  static PrefsValue<std::string> holder(keys::kUsingBallId, "");
  return holder;
}

PersistentData::PrefsValue<std::string>& PersistentData::UsingThemeId() {
  static PrefsValue<std::string> holder(keys::kUsingThemeId, "");
  return holder;
}

PersistentData::PrefsValue<std::string>& PersistentData::UsingLidId() {
  static PrefsValue<std::string> holder(keys::kUsingLidId, "");
  return holder;
}

PersistentData::PrefsNativeInt& PersistentData::UndoLeft() {
  static PrefsNativeInt holder = keys::kUndoLeft.Holder();
  return holder;
}

PersistentData::PrefsNativeInt& PersistentData::AddTubeLeft() {
  static PrefsNativeInt holder = keys::kAddTubeLeft.Holder();
  return holder;
}

PersistentData::PrefsValueAdditionSuffixes<bool>& PersistentData::IsUnlockItem() {
  static PrefsValueAdditionSuffixes<bool> holder(keys::kIsUnlockItem, false);
  return holder;
}

void PersistentData::Init() {
  // Holders are renewed in place, so references taken before Init stay valid.
  Coin() = keys::kCoin.Holder();
  PlayingLevel() = keys::kPlayingLevel.Holder();
  PlayingLevelSpecial() = keys::kPlayingLevelSpecial.Holder();
  Sound() = PrefsValue<bool>(keys::kSound, true);
  Vibration() = PrefsValue<bool>(keys::kVibration, true);
  // Unlocking comes first, so that an item put in use by default is already owned.
  InitUnlock();
  InitUsingItem();
}

void PersistentData::InitUnlock() {
  IsUnlockItem() = PrefsValueAdditionSuffixes<bool>(keys::kIsUnlockItem, false);
  // On later runs these items are already owned and UnlockItem returns early, so nothing is
  // reported twice. A kind without items is only warned about, and the loop goes on to the next.
  for (eItemType type : kFirstRunOrder) {
    if (const BaseItemConfig* first = FirstItemOf(type))
      UnlockItem(first, false);
    else
      eng::Log::Warning(std::string("No ") + nDataConfig::nItemConfig::ToString(type) +
                        " items loaded: nothing to unlock on the first run");
  }
}

void PersistentData::InitUsingItem() {
  for (eItemType type : kFirstRunOrder) InitUsingItem(type);
}

void PersistentData::InitUsingItem(eItemType type) {
  // Dereferenced without a check because the callers pass only the four kinds in kFirstRunOrder,
  // and UsingIdOf has a holder for each. Calling this with None would dereference null.
  PrefsValue<std::string>& holder = *UsingIdOf(type);
  // The new holder is built from the old one's key before the assignment replaces the old one.
  holder = PrefsValue<std::string>(holder.key, "");
  // Any other text counts as the player's choice and is kept without looking it up in the
  // catalogue.
  if (!IsBlank(holder.Value())) return;
  if (const BaseItemConfig* first = FirstItemOf(type))
    holder.Value(first->itemId);
  else
    eng::Log::Warning("No " + std::string(nDataConfig::nItemConfig::ToString(type)) + " items loaded: " + holder.key +
                      " stays empty");
}

// Answers null for None, so a caller that can meet that kind must check. The switch has no
// default, which lets the compiler warn when a new kind is added without a case.
PersistentData::PrefsValue<std::string>* PersistentData::UsingIdOf(eItemType type) {
  switch (type) {
    case eItemType::Ball: return &UsingBallId();
    case eItemType::Tube: return &UsingTubeId();
    case eItemType::Theme: return &UsingThemeId();
    case eItemType::Lid: return &UsingLidId();
    case eItemType::None: break;
  }
  return nullptr;
}

void PersistentData::UnlockItem(const BaseItemConfig* itemConfig, bool isInProcess) {
  if (!itemConfig) {
    eng::Log::Warning("UnlockItem called without an item");
    return;
  }
  if (IsUnlockItem().GetValue(itemConfig->itemId)) return;
  // Marked before reporting, so a reporter that asks sees the item as owned, and a nested unlock
  // of the same item returns early instead of reporting again.
  IsUnlockItem().SetValue(itemConfig->itemId, true);
  if (Reporter())
    Reporter()(itemConfig->coinPrice, isInProcess, itemConfig->GetItemType(), itemConfig->unlockType,
               itemConfig->itemId);
  else
    LogUnlock(itemConfig->coinPrice, isInProcess, itemConfig->GetItemType(), itemConfig->unlockType,
              itemConfig->itemId);
}

void PersistentData::SetUseItem(const BaseItemConfig* item) {
  if (!item) {
    eng::Log::Warning("SetUseItem called without an item");
    return;
  }
  // An item of kind None has no holder and changes nothing. For the others the id replaces the
  // previous one, so one item per kind is in use.
  if (PrefsValue<std::string>* holder = UsingIdOf(item->GetItemType())) holder->Value(item->itemId);
}

void PersistentData::SetUnlockItemReporter(UnlockItemReporter reporter) { Reporter() = std::move(reporter); }

}  // namespace nController
