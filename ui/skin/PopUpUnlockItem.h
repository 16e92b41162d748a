#pragma once
// Presents an item the player has just reached ("New tube!") with its picture. A `Reward` item
// is claimed by a rewarded ad (CLAIM), which unlocks it and puts it in use; a `Free` item is
// owned the moment the pop-up shows and USE puts it in use. Continue (or the close button)
// leaves without more. Whoever opens it may set onClose, called once when it hides.
#include <functional>
#include <memory>

#include "playerdata/items/BaseItemConfig.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PopupUI.h"

namespace eng {
class UIImage;
}

namespace nUI::nPanel {

class PopUpUnlockItem : public lib::tarn::UI::BaseUI::PopupUI<PopUpUnlockItem> {
 public:
  using BaseItemConfig = nDataConfig::nItemConfig::BaseItemConfig;

  // The placement the claim asks for: the double-coins placement, as the reward flow names it.
  static constexpr const char* kClaimPlacement = "reward_x2Coin";
  static constexpr float kFullFrameSize = 260;  // themes
  static constexpr float kPictureSize = 200;

  std::shared_ptr<const BaseItemConfig> itemUnlock;
  eng::Object* btnClaimAds = nullptr;  // named "BtnClaimAds"
  eng::Object* btnUse = nullptr;       // named "BtnUse"
  eng::Object* btnContinue = nullptr;  // named "BtnContinue"
  eng::Object* btnClose = nullptr;
  nLocalization::LocalizedLabel* txtNew = nullptr;
  eng::UIImage* imgItem = nullptr;
  std::function<void()> onClose;

  void SetItem(std::shared_ptr<const BaseItemConfig> itemConfig);
  void SShow() override;
  void HHide() override;
  void ClickCollectAds();
  void ClickContinue();
  void ClickUse();

  // A claim is waiting for its ad's answer.
  bool ClaimPending() const { return claimPending_; }

 protected:
  void Build() override;

 private:
  bool claimPending_ = false;
};

// The pop-up on the pop-up canvas.
PopUpUnlockItem& BuildUnlockItemPopup();

}  // namespace nUI::nPanel
