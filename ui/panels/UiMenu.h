#pragma once
// The menu: the game's title over a row of balls in the skin in use, the level line, Play (or
// Continue when a level was left), the settings button with the daily challenge's calendar
// button under it, the coin counter's place at the top and the shop button. It says what was
// tapped through its signals; the game flow decides what follows.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

class UiMenu : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiMenu* gInstance = nullptr;

  eng::UIText* txtLevel = nullptr;
  nLocalization::LocalizedLabel* lblLevel = nullptr;  // shows "Level N" in txtLevel
  eng::Object* btnPlay = nullptr;      // named "BtnPlay"
  eng::Object* btnContinue = nullptr;  // named "BtnContinue", in Play's place
  eng::Object* btnSetting = nullptr;   // named "BtnSetting"
  eng::Object* btnDaily = nullptr;     // named "BtnDaily", under the settings button
  eng::Object* coinSlot = nullptr;     // the coin counter goes here (top left)
  eng::Object* shopSlot = nullptr;     // the shop button's place (under Play)
  eng::Object* btnSkin = nullptr;      // named "BtnSkin": the shop

  eng::Signal<> onClickPlay;
  eng::Signal<> onClickContinue;
  eng::Signal<> onClickSkin;
  eng::Signal<> onClickSetting;
  eng::Signal<> onClickDaily;

  std::optional<nUIState> ScreenState() const override { return nUIState::Menu; }
  void OnDestroy() override;

  void ClickPlay() { onClickPlay.Raise(); }
  void ClickContinue() { onClickContinue.Raise(); }
  void ClickSkin() { onClickSkin.Raise(); }
  void ClickSetting() { onClickSetting.Raise(); }
  void ClickDaily() { onClickDaily.Raise(); }

  // The level line as it reads now ("Level 3").
  std::string LevelLine() const { return txtLevel ? txtLevel->Text() : std::string(); }

 protected:
  void Build() override;
  // The level line from the player's progress; Play or Continue from the board.
  void OnShown() override;

 private:
  void BuildLogo(eng::Object& content);
  void RefreshLogo();

  std::vector<eng::UIImage*> logoBalls_;
};

}  // namespace nUI
