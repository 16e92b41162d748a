#pragma once
// The in-game screen: the level title, the in-game controls under `uiGroup` (the booster and
// home/replay buttons) and the skip button. It says what was tapped through its signals; the
// game flow decides what follows.
#include <string>

#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

class UiIngame : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiIngame* gInstance = nullptr;

  eng::UIText* txtLevel = nullptr;
  nLocalization::LocalizedLabel* lblLevel = nullptr;  // shows the translated level title in txtLevel
  eng::Object* uiGroup = nullptr;
  eng::Object* btnSkipLevel = nullptr;

  eng::Signal<> onClickHome;
  eng::Signal<> onClickReplay;
  eng::Signal<> onClickSkipLevel;

  std::optional<nUIState> ScreenState() const override { return nUIState::Ingame; }
  void OnDestroy() override;

  void UpdateTextLevel(const std::string& text);
  void ShowUI(bool isShow);
  void ShowBtnSkipLevel(bool isShow);
  void ClickHome() { onClickHome.Raise(); }
  void ClickReplay() { onClickReplay.Raise(); }
  void ClickSkipLevel() { onClickSkipLevel.Raise(); }

  const std::string& LevelText() const { return levelText_; }
  bool ControlsShown() const { return uiGroup && uiGroup->ActiveSelf(); }

 protected:
  void Build() override;

 private:
  std::string levelText_;
};

}  // namespace nUI
