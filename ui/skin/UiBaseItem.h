#pragma once
// One cell of the shop's grids: an item's picture and, by its unlock type and the player's
// progress, a lock with the level that opens it, a claim-by-ad button, a price button, or
// nothing; a tick marks the item in use. A tap on an owned item puts it in use.
//
// The cell follows the using-item id of its kind while it is active (every cell of the kind
// moves its tick when one is chosen) and reads everything else from the store when it becomes
// active, so a cell is always as current as the last time the shop showed it. A `Free` item
// whose level is reached is granted the moment its cell is shown.
//
// The four cell classes differ only in the using-item id they follow.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/BaseItemConfig.h"

namespace eng {
class UIImage;
}
namespace nLocalization {
class LocalizedLabel;
}

namespace nUI::nItem {

class UiBaseItem : public eng::Component {
 public:
  using BaseItemConfig = nDataConfig::nItemConfig::BaseItemConfig;
  using UsingItemPref = nController::PersistentData::PrefsValue<std::string>;

  std::shared_ptr<const BaseItemConfig> linkConfig;
  eng::UIImage* imgPreview = nullptr;
  eng::Object* groupTick = nullptr;
  eng::Object* groupLock = nullptr;
  eng::Object* groupBtnAds = nullptr;
  eng::Object* groupButtonCoin = nullptr;
  nLocalization::LocalizedLabel* txtLevelUnlock = nullptr;  // "Level {0}" with levelUnlock
  eng::Object* groupLevelUnlock = nullptr;                  // inside groupLock, holds txtLevelUnlock
  nLocalization::LocalizedLabel* txtCoinPrice = nullptr;    // the price
  eng::Object* btnAds = nullptr;   // the claim-by-ad button, inside groupBtnAds
  eng::Object* btnCoin = nullptr;  // the price button, inside groupButtonCoin

  std::string itemId;
  bool isUnlock = false;
  bool isUnlockAds = false;  // the player's level has reached the item's
  bool isUsing = false;

  // Shows `config` from now on.
  void SetConfig(std::shared_ptr<const BaseItemConfig> config);
  // Asks for a rewarded ad that unlocks the item and puts it in use (once its level is reached).
  void ClickAds();
  // Buys the item when the balance covers its price ("You don't have enough coin!" otherwise)
  // and puts it in use.
  void ClickCoin();
  // A tap on the cell: an owned item goes in use.
  void ClickItem();
  // Reads the item's state from the store and shows it.
  void UpdateItem();

  // The using-item id of the cell's kind.
  virtual UsingItemPref& GetUsingItemPref() const = 0;

  // A rewarded request of this cell is waiting for its answer.
  bool AdPending() const { return adPending_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  // The picture, the level and the price, which never change for a record.
  void ShowRecord();
  void Select();

  eng::Subscription usingItemChanged_;
  bool adPending_ = false;
};

// A cell following the using-item id that `Pref` names.
template <UiBaseItem::UsingItemPref& (*Pref)()>
class UiItemFollowing : public UiBaseItem {
 public:
  UsingItemPref& GetUsingItemPref() const override { return Pref(); }
};

class UiTubeItem final : public UiItemFollowing<&nController::PersistentData::UsingTubeId> {};
class UiThemeItem final : public UiItemFollowing<&nController::PersistentData::UsingThemeId> {};
class UiBallItem final : public UiItemFollowing<&nController::PersistentData::UsingBallId> {};
class UiLidItem final : public UiItemFollowing<&nController::PersistentData::UsingLidId> {};

}  // namespace nUI::nItem
