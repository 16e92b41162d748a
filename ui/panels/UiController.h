#pragma once
// The screen state machine: exactly one full-screen panel per state. Panels register
// themselves; until the full panel set exists, a state without a panel simply shows nothing.
#include <functional>
#include <stack>

#include "ui/toolkit/Singleton.h"

namespace nUI {

class UiController : public lib::tarn::sSingleton<UiController> {
 public:
  enum class nUIState { None = 0, Menu = 1, Ingame = 2, Endgame = 3, Skin = 4, Setting = 5 };

  std::stack<nUIState> saveLastStates;
  nUIState currentState = nUIState::None;
  std::function<void(nUIState)> onStateChange;

  static const char* ToString(nUIState state);

  void ShowNone() { SwitchState(nUIState::None, true); }
  void ShowInGame();
  void ShowMenu();
  void ShowEndGame() { SwitchState(nUIState::Endgame, true); }
  void ShowSkin() { SwitchState(nUIState::Skin, true); }
  void ShowSetting() { SwitchState(nUIState::Setting, true); }
  void BackToLastState();
  void EnableTouch();
  void DisableTouch();

 private:
  void SwitchState(nUIState newState, bool saveLastState);
};

}  // namespace nUI
