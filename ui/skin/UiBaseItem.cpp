#include "ui/skin/UiBaseItem.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/present/ui/UIImage.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/coins/CoinController.h"
#include "ui/notification/EventNotification.h"
#include "ui/skin/ShopRewarded.h"

namespace nUI::nItem {
namespace {

using nController::PersistentData;
using nDataConfig::eUnlockType;

constexpr const char* kAdPlacementPrefix = "reward_shop_collect_item_";

void SetShown(eng::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Unlocks the item and puts it in use: unlocking alone tells no one, choosing it tells every
// cell of its kind and the skins in use.
void UnlockAndUse(const nDataConfig::nItemConfig::BaseItemConfig& item) {
  PersistentData::UnlockItem(&item, false);
  PersistentData::SetUseItem(&item);
}

}  // namespace

void UiBaseItem::SetConfig(std::shared_ptr<const BaseItemConfig> config) {
  linkConfig = std::move(config);
  if (HasStarted()) {
    ShowRecord();
    UpdateItem();
  }
}

void UiBaseItem::OnEnable() {
  usingItemChanged_ = GetUsingItemPref().onValueChange.Connect([this] { UpdateItem(); });
  UpdateItem();
}

void UiBaseItem::OnDisable() { usingItemChanged_.Reset(); }

void UiBaseItem::Start() {
  ShowRecord();
  UpdateItem();
}

void UiBaseItem::ShowRecord() {
  if (!linkConfig) return;
  if (imgPreview) imgPreview->SetPicture(linkConfig->previewImg.Get());
  if (txtLevelUnlock) txtLevelUnlock->SetKey("Skin.UnlockLevel", {std::to_string(linkConfig->levelUnlock)});
  // A coin item waits for no level: its lock says only that it is not owned yet.
  SetShown(groupLevelUnlock, linkConfig->unlockType != eUnlockType::Coin);
  if (txtCoinPrice) txtCoinPrice->SetKey("Skin.Price", {std::to_string(linkConfig->coinPrice)});
}

void UiBaseItem::UpdateItem() {
  if (!linkConfig) return;
  const BaseItemConfig& item = *linkConfig;
  itemId = item.itemId;
  isUnlock = PersistentData::IsUnlockItem().GetValue(itemId);
  isUsing = GetUsingItemPref().Value() == itemId;
  isUnlockAds = PersistentData::PlayingLevel().Value() >= item.levelUnlock;
  if (item.unlockType == eUnlockType::Free && isUnlockAds && !isUnlock) {
    // Granted the first time the shop shows it after the player reached its level.
    PersistentData::UnlockItem(&item, false);
    isUnlock = true;
  }
  SetShown(groupTick, isUsing);
  switch (item.unlockType) {
    case eUnlockType::Reward:
      SetShown(groupLock, !isUnlock && !isUnlockAds);
      SetShown(groupBtnAds, !isUnlock && isUnlockAds);
      SetShown(groupButtonCoin, false);
      break;
    case eUnlockType::Coin:
      SetShown(groupLock, !isUnlock);
      SetShown(groupBtnAds, false);
      SetShown(groupButtonCoin, !isUnlock);
      break;
    case eUnlockType::Free:
      SetShown(groupLock, !isUnlock && !isUnlockAds);
      SetShown(groupBtnAds, false);
      SetShown(groupButtonCoin, false);
      break;
  }
}

void UiBaseItem::ClickItem() {
  if (!linkConfig || !isUnlock) return;
  Select();
}

void UiBaseItem::Select() { GetUsingItemPref().Value(linkConfig->itemId); }

void UiBaseItem::ClickAds() {
  if (!linkConfig || !isUnlockAds || isUnlock || adPending_) return;
  adPending_ = true;
  const std::string placement = kAdPlacementPrefix + linkConfig->GetItemStr();
  // The reward is the player's even when the shop has gone meanwhile: the record is kept, the
  // cell only looked after.
  eng::Ref<UiBaseItem> self(this);
  std::shared_ptr<const BaseItemConfig> item = linkConfig;
  nSkin::RequestRewarded(
      placement,
      [self, item] {
        if (auto* cell = self.Get()) cell->adPending_ = false;
        UnlockAndUse(*item);
      },
      [self] {
        if (auto* cell = self.Get()) cell->adPending_ = false;
      });
}

void UiBaseItem::ClickCoin() {
  if (!linkConfig || isUnlock) return;
  const int price = linkConfig->coinPrice;
  if (PersistentData::Coin().Value() < price) {
    nNotification::EventNotification::TriggerCoinNotEnough();
    return;
  }
  // The price and the item reach the store together: a process killed in between would
  // otherwise keep the spent coins without the item.
  eng::SettingsTransaction together;
  if (auto* coins = nButtonCoin::CoinController::gInstance) {
    coins->AnimateCoinVfx(-price);
  } else {
    eng::Log::Warning("No coin counter: the price is taken from the balance without showing it");
    PersistentData::Coin().Value(PersistentData::Coin().Value() - price);
  }
  UnlockAndUse(*linkConfig);
}

}  // namespace nUI::nItem
