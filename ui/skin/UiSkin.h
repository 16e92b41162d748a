#pragma once
// The skin shop: the screen of the Skin state, opened from the menu's shop button. Back
// returns to the menu; the coin counter stands at the top right with, under it, a button that
// pays coins for a rewarded ad ("+100"). Below the title and the four tab buttons each tab
// is a scrolling grid of every item of its catalogue, in catalogue order (SkinTabManager
// slides between them). The shop always opens on the tubes.
#include <array>

#include "engine/core/Signal.h"
#include "ui/panels/PanelUI.h"
#include "ui/skin/SkinTabManager.h"

namespace nLocalization {
class LocalizedLabel;
}

namespace nUI::nPanel {

class UiSkin : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiSkin* gInstance = nullptr;
  static constexpr const char* kCoinAdsPlacement = "reward_getcoin_shopskin";

  // The grid containers the cells go in.
  eng::Object* contentTubes = nullptr;
  eng::Object* contentThemes = nullptr;
  eng::Object* contentBalls = nullptr;
  eng::Object* contentLids = nullptr;
  nLocalization::LocalizedLabel* txtTitle = nullptr;
  nLocalization::LocalizedLabel* lblCoinAds = nullptr;  // "+100" on the header's ad-coin button
  eng::Object* btnBack = nullptr;                       // named "BtnBack"
  eng::Object* btnCoinAds = nullptr;                    // named "BtnCoinAds"
  eng::Object* coinSlot = nullptr;                      // the coin counter goes here
  std::array<eng::Object*, nSkin::SkinTabManager::kTabCount> tabButtons{};  // "BtnTab0" ... "BtnTab3"
  nSkin::SkinTabManager* tabManager = nullptr;

  std::optional<nUIState> ScreenState() const override { return nUIState::Skin; }

  void SShow() override;
  void ClickBack();
  // Asks for a rewarded ad; the reward flies CoinEarnAds coins from the button to the counter.
  void ClickCoinAds();

  // The grid of a tab, by tab index (tubes, themes, balls, lids).
  eng::Object* Content(int tab) const;

  void Start() override;
  void OnDestroy() override;

 protected:
  void Build() override;

 private:
  void OpenOnFirstTab();
  void BuildHeader();
  void BuildTabs(eng::Object& content);
  void BuildPages(eng::Object& content);
  // One cell per record of every catalogue, in catalogue order; what the grids held before goes.
  void BuildGrids();

  bool coinAdPending_ = false;
};

}  // namespace nUI::nPanel
