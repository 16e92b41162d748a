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
  eng::Object* btnPlay = nullptr;
  eng::Signal<> onClickPlay;  // Play: continue the left level or start the current one

  std::optional<nUIState> ScreenState() const override { return nUIState::Menu; }
  void OnDestroy() override;
  void ClickPlay() { onClickPlay.Raise(); }

 protected:
  void Build() override;
  void OnShown() override;
};

class UiEndgame : public SimplePanel {
 public:
  static inline UiEndgame* gInstance = nullptr;
  eng::Object* btnNext = nullptr;
  eng::Signal<> onClickNext;  // Next: on to the next level

  std::optional<nUIState> ScreenState() const override { return nUIState::Endgame; }
  void OnDestroy() override;
  void ClickNextLevel() { onClickNext.Raise(); }

 protected:
  void Build() override;
};

}  // namespace nUI
