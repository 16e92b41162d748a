/*
 * Builds and runs the pop-up for a newly reached item. Build lays out the card with the claim and
 * use buttons in one shared place; SetItem must then supply the item before SShow, which picks the
 * button to show from the item's unlock type. Use, Continue and a granted claim all leave through
 * HHide, which hands control back to the opener through onClose. A claim is answered later by the
 * ad flow, so its callbacks check whether the pop-up still exists before touching it.
 */
#include "ui/skin/PopUpUnlockItem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/PopupLayout.h"
#include "ui/skin/ShopArt.h"
#include "ui/skin/ShopRewarded.h"

namespace nUI::nPanel {
namespace {

namespace layout = nUI::nPopupLayout;
using nController::PersistentData;
using nDataConfig::eUnlockType;

constexpr float kHeight = 1040;
constexpr float kMainButtonHeight = 150, kContinueHeight = 120, kButtonGap = 36;
constexpr eng::Vec2 kButtonSize{580, kMainButtonHeight};
constexpr float kPictureY = 70;
constexpr float kGlowSize = 460;
constexpr eng::Color kGlow{1.0f, 0.82f, 0.35f, 0.75f};

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void SetShown(eng::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void PopUpUnlockItem::Build() {
  // The card is told to keep room for both rows of buttons: 150 + 36 + 120 = 306 units. The close
  // button does the same as Continue.
  const layout::PopupCard card = layout::BuildPopupCard(*this, kHeight, kMainButtonHeight + kButtonGap + kContinueHeight,
                                                        "", [this] { ClickContinue(); });
  txtNew = card.title;
  btnClose = card.closeButton;
  auto& world = GetObject().GetWorld();

  auto& glow = world.CreateObject("Glow", card.window);
  eng::RequireRect(glow).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPictureY}, {kGlowSize, kGlowSize});
  glow.AddComponent<eng::UIImage>(eng::PictureMaker::SoftDot(160, kGlow, 1)).SetRaycastTarget(false);
  auto& picture = world.CreateObject("ImgItem", card.window);
  eng::RequireRect(picture).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPictureY}, {kPictureSize, kPictureSize});
  imgItem = &picture.AddComponent<eng::UIImage>();
  imgItem->SetPreserveAspect(true);
  imgItem->SetRaycastTarget(false);

  const float bottom = layout::CardBottom(kHeight);
  // Buttons are placed by their centres. Continue fills the lowest 120 units, then comes the 36
  // gap, so the main button's centre lies 120 + 36 + 75 = 231 above the card's bottom.
  const eng::Vec2 mainAt{0, bottom + kContinueHeight + kButtonGap + kMainButtonHeight / 2};
  btnClaimAds = &layout::AddCardButton(*card.window, "BtnClaimAds", "Skin.Claim", layout::ButtonLook::Positive, mainAt,
                                       kButtonSize, [this] { ClickCollectAds(); });
  auto& icon = world.CreateObject("Icon", btnClaimAds);
  eng::RequireRect(icon).Place({0, 0.5f}, {0.5f, 0.5f}, {80, 4}, {72, 72});
  icon.AddComponent<eng::UIImage>(nSkin::art::VideoIcon(72)).SetRaycastTarget(false);
  btnUse = &layout::AddCardButton(*card.window, "BtnUse", "UnlockItem.Use", layout::ButtonLook::Positive, mainAt,
                                  kButtonSize, [this] { ClickUse(); });
  btnContinue = &layout::AddCardButton(*card.window, "BtnContinue", "UnlockItem.Continue", layout::ButtonLook::Negative,
                                       {0, bottom + kContinueHeight / 2}, {kButtonSize.x, kContinueHeight},
                                       [this] { ClickContinue(); });
  // Use and Claim sit on the same spot, so Use starts hidden and SShow switches between them.
  SetShown(btnUse, false);
}

// Needs Build to have run for the picture to appear. A null item is stored, which makes SShow
// refuse to open, and the old picture stays.
void PopUpUnlockItem::SetItem(std::shared_ptr<const BaseItemConfig> itemConfig) {
  itemUnlock = std::move(itemConfig);
  if (!itemUnlock || !imgItem) return;
  imgItem->SetPicture(itemUnlock->previewImg.Get());
  const float side = itemUnlock->IsPreviewFullFrame() ? kFullFrameSize : kPictureSize;
  eng::RequireRect(imgItem->GetObject()).SetSize({side, side});
}

void PopUpUnlockItem::SShow() {
  if (!itemUnlock) {
    eng::Log::Warning("The unlock pop-up was asked to show without an item: it stays closed");
    return;
  }
  // Each showing starts with no claim waiting, so a request left from an earlier showing can't
  // block the button.
  claimPending_ = false;
  PanelUI::SShow();
  switch (itemUnlock->unlockType) {
    case eUnlockType::Reward:
      SetShown(btnClaimAds, true);
      SetShown(btnUse, false);
      break;
    case eUnlockType::Free:
      SetShown(btnUse, true);
      SetShown(btnClaimAds, false);
      // Unlocking here, not in ClickUse, means that leaving by Continue still keeps the item.
      PersistentData::UnlockItem(itemUnlock.get(), true);
      break;
    case eUnlockType::Coin:
      break;  // presented only as it stands: a coin item is bought in the shop
  }
  const std::string itemStr = itemUnlock->GetItemStr();
  // The kind is lowered before it joins the key: "Tube" would give "UnlockItem.Newtube".
  const std::string key = "UnlockItem.New" + Lower(itemStr);
  if (txtNew) txtNew->SetKey(key);
  eng::Log::Info("Unlock item pop-up: " + itemStr + " " + key);
}

void PopUpUnlockItem::HHide() {
  // A second hide, such as a late ad answer after Continue, stops here and can't call onClose
  // again.
  if (!IsShow) return;
  PanelUI::HHide();
  // Once per showing: the opener's chain moves on exactly once.
  auto close = std::move(onClose);
  // The callback is taken out and the field cleared before the call, so the callback may set a new
  // onClose without it being wiped afterwards.
  onClose = nullptr;
  if (close) close();
}

void PopUpUnlockItem::ClickCollectAds() {
  // claimPending_ lets a second tap pass without asking for another ad.
  if (!IsShow || !itemUnlock || claimPending_) return;
  claimPending_ = true;
  eng::Ref<PopUpUnlockItem> self(this);
  // The callback shares ownership of the item, so it unlocks the one that was claimed even if
  // SetItem has since replaced itemUnlock.
  std::shared_ptr<const BaseItemConfig> item = itemUnlock;
  nSkin::RequestRewarded(
      kClaimPlacement,
      [self, item] {
        // The item is the player's even if the pop-up was closed meanwhile.
        PersistentData::UnlockItem(item.get(), true);
        PersistentData::SetUseItem(item.get());
        if (auto* popup = self.Get()) {
          popup->claimPending_ = false;
          popup->HHide();
        }
      },
      [self] {
        // After a failure the pop-up stays open and the claim can be tried again.
        if (auto* popup = self.Get()) popup->claimPending_ = false;
      });
}

void PopUpUnlockItem::ClickUse() {
  if (!IsShow || !itemUnlock) return;
  // The choice is stored before HHide, so onClose already finds the item in use.
  PersistentData::SetUseItem(itemUnlock.get());
  HHide();
}

void PopUpUnlockItem::ClickContinue() { HHide(); }

PopUpUnlockItem& BuildUnlockItemPopup() {
  auto& object = eng::GetWorld().CreateObject("PopUpUnlockItem", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopUpUnlockItem>();
}

}  // namespace nUI::nPanel
