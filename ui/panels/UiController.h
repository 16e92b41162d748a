#pragma once
// The screen state machine: exactly one full-screen panel per state, and the leaving panel's
// hide animation plays before the next panel's show animation. Screens register themselves
// under the state they show; `None` shows nothing. A switch asked for while a panel is still
// hiding for the previous one is kept and applied when that transition is over, so the panel
// on screen always ends up matching currentState. A state whose screen is missing is a logged
// error and the switch is left out.
#include <map>
#include <stack>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "ui/panels/UiState.h"
#include "ui/toolkit/Singleton.h"

namespace lib::tarn::UI::BaseUI {
class PanelUI;
}

namespace nUI {

class UiController : public lib::tarn::sSingleton<UiController> {
 public:
  using nUIState = nUI::nUIState;
  using PanelUI = lib::tarn::UI::BaseUI::PanelUI;

  std::stack<nUIState> saveLastStates;
  nUIState currentState = nUIState::None;
  PanelUI* currentPanel = nullptr;
  // The shared backdrop behind the menu, the skin shop and the settings (built by the screens).
  eng::Ref<eng::Object> bgUI;
  eng::Signal<nUIState> onStateChange;  // after every state change, with the new state

  static const char* ToString(nUIState state) { return nUI::ToString(state); }

  void ShowNone() { SwitchState(nUIState::None, true); }
  // Starts the in-game music loop (not in the capture build), then switches.
  void ShowInGame();
  // Stops the in-game music loop, then switches.
  void ShowMenu();
  void ShowEndGame() { SwitchState(nUIState::Endgame, true); }
  void ShowSkin() { SwitchState(nUIState::Skin, true); }
  void ShowSetting() { SwitchState(nUIState::Setting, true); }
  void BackToLastState();
  void EnableTouch();
  void DisableTouch();

  // The screen of a state, or none.
  PanelUI* GetPanel(nUIState state) const;
  // A panel that names a screen state becomes that state's screen (the first one stays).
  void RegisterPanel(PanelUI& panel);
  void UnregisterPanel(PanelUI& panel);

  // A panel is still hiding before the next one may show.
  bool InTransition() const { return hidingPanel_ != nullptr; }
  // Switches asked for during the transition, not yet applied.
  size_t PendingSwitches() const { return pending_.size(); }

 private:
  struct Request {
    nUIState state;
    bool saveLastState;
  };

  void SwitchState(nUIState newState, bool saveLastState);
  void ApplySwitch(nUIState newState, bool saveLastState);
  void HideThenShow(PanelUI& from);
  void ShowScreen(PanelUI& panel);
  void EndTransition();
  void UpdateBackdrop();

  std::map<nUIState, PanelUI*> screens_;
  std::vector<Request> pending_;  // a few at most: taken from the front
  PanelUI* hidingPanel_ = nullptr;
  int transition_ = 0;  // counts transitions, so a late callback of an old one does nothing
};

}  // namespace nUI
