#pragma once
// The menu and end-of-level screens in their first, plain form: a title and one button each, so
// the game can always be played on. The screens only say what was tapped (their signals); the
// game flow decides what follows.
#include <functional>
#include <string>

#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

// A screen with a title, a line of text and one button.
class SimplePanel : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  // The line of text under the title as it reads now ("Level 3" on the menu).
  std::string LevelLine() const { return txtLevel ? txtLevel->Text() : std::string(); }

 protected:
  // Title and button show the translations of their keys. Answers the button.
  eng::Object& BuildTitleAndButton(const std::string& titleKey, const std::string& buttonKey,
                                   std::function<void()> onClick);
  eng::UIText* txtTitle = nullptr;
  eng::UIText* txtLevel = nullptr;
  nLocalization::LocalizedLabel* lblLevel = nullptr;  // the translated text of txtLevel
};

class UiMenu : public SimplePanel {
 public:
  static inline UiMenu* gInstance = nullptr;
  // In this plain form one button is both: it continues a level left with Home, else plays.
  eng::Object* btnPlay = nullptr;
  eng::Object* btnContinue = nullptr;
  eng::Signal<> onClickPlay;      // Play: the current normal level
  eng::Signal<> onClickContinue;  // Continue: the level left with Home, else the current one
  eng::Signal<> onClickSkin;
  eng::Signal<> onClickSetting;

  std::optional<nUIState> ScreenState() const override { return nUIState::Menu; }
  void OnDestroy() override;
  void ClickPlay() { onClickPlay.Raise(); }
  void ClickContinue() { onClickContinue.Raise(); }
  void ClickSkin() { onClickSkin.Raise(); }
  void ClickSetting() { onClickSetting.Raise(); }

 protected:
  void Build() override;
  void OnShown() override;
};

class UiEndgame : public SimplePanel {
 public:
  static inline UiEndgame* gInstance = nullptr;
  eng::Object* btnNext = nullptr;
  eng::Object* groupUI = nullptr;  // the panel's content, switched off while the offer shows
  eng::Signal<> onClickNext;  // Next: on to the next level

  std::optional<nUIState> ScreenState() const override { return nUIState::Endgame; }
  void OnDestroy() override;
  void ClickNextLevel() { onClickNext.Raise(); }
  void ShowGroupUI(bool show) {
    if (groupUI) groupUI->SetActive(show);
  }

 protected:
  void Build() override;
  void OnShown() override { ShowGroupUI(true); }
};

// The settings screen's place: no screen is built in this plain form.
class UiSetting : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiSetting* gInstance = nullptr;
  eng::Signal<> onClickBack;

  std::optional<nUIState> ScreenState() const override { return nUIState::Setting; }
  void ClickBack() { onClickBack.Raise(); }
};

}  // namespace nUI
