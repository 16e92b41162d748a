#pragma once
// The screen state machine: exactly one full-screen panel per state. Screens register
// themselves under the state they show; a state without a panel shows nothing.
#include <map>
#include <stack>

#include "engine/core/Object.h"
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
  eng::Object* bgUI = nullptr;  // the backdrop behind the menu, shop and settings screens
  eng::Signal<nUIState> onStateChange;  // after every state change, with the new state

  static const char* ToString(nUIState state) { return nUI::ToString(state); }

  void ShowNone() { SwitchState(nUIState::None, true); }
  void ShowInGame() { SwitchState(nUIState::Ingame, true); }
  void ShowMenu() { SwitchState(nUIState::Menu, true); }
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

 private:
  void SwitchState(nUIState newState, bool saveLastState);

  std::map<nUIState, PanelUI*> screens_;
};

}  // namespace nUI
