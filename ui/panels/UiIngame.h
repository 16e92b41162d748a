#pragma once
// The in-game screen. A top bar with Home, the level title, Replay and the skip button, the coin
// counter's place, and a bottom bar with the booster slots (undo, add tube) that the booster
// buttons fill. The controls (everything but the title and the coin counter) lie under
// `uiGroup`. It says what was tapped through its signals; the game flow decides what follows.
//
// Layout: on a portrait screen the top bar has two rows (buttons, then the title); on a wide
// one it is one row with the buttons at the sides. The bottom bar stands with its slots' centre
// five world units above the bottom of the camera's view, where the second level's tutorial
// points.
#include <string>

#include "engine/core/Math.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

class UiIngame : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiIngame* gInstance = nullptr;
  // The slots' centre above the bottom of the view, in world units.
  static constexpr float kBottomBarHeightInWorld = 5;

  eng::UIText* txtLevel = nullptr;
  nLocalization::LocalizedLabel* lblLevel = nullptr;  // shows the translated level title in txtLevel
  eng::Object* uiGroup = nullptr;
  eng::Object* btnHome = nullptr;       // named "BtnHome"
  eng::Object* btnReplay = nullptr;     // named "BtnReplay"
  eng::Object* btnSkipLevel = nullptr;  // named "BtnSkipLevel"
  eng::Object* coinSlot = nullptr;      // the coin counter goes here
  eng::Object* bottomBar = nullptr;     // named "BottomBar"
  eng::Object* slotUndo = nullptr;      // the undo button goes here
  eng::Object* slotAddTube = nullptr;   // the add-tube button goes here

  eng::Signal<> onClickHome;
  eng::Signal<> onClickReplay;
  eng::Signal<> onClickSkipLevel;

  std::optional<nUIState> ScreenState() const override { return nUIState::Ingame; }
  void OnDestroy() override;
  void LateUpdate() override;

  void UpdateTextLevel(const std::string& text);
  void ShowUI(bool isShow);
  void ShowBtnSkipLevel(bool isShow);
  void ClickHome() { onClickHome.Raise(); }
  void ClickReplay() { onClickReplay.Raise(); }
  void ClickSkipLevel() { onClickSkipLevel.Raise(); }

  const std::string& LevelText() const { return levelText_; }
  bool ControlsShown() const { return uiGroup && uiGroup->ActiveSelf(); }

  // Lays the bars out for the screen as it is now (also done every frame the screen changes).
  void Relayout();
  // The bottom bar's height on screen as a fraction of the screen's height, for a camera view
  // `orthographicSize` world units half-high.
  static float BottomBarFraction(float orthographicSize);

 protected:
  void Build() override;

 private:
  void BuildTopBar();
  void BuildBottomBar();

  std::string levelText_;
  eng::Object* levelPill_ = nullptr;
  eng::Object* topLeft_ = nullptr;   // Home and Replay
  eng::Object* topRight_ = nullptr;  // the skip button
  eng::Vec2 laidOutFor_{0, 0};
  float laidOutFraction_ = -1;
};

}  // namespace nUI
