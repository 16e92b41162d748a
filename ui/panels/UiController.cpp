/*
 * Keeps a map from state to panel and moves the game between screens. The Show calls and
 * BackToLastState all end in SwitchState, which hides the old panel, shows the new one, records
 * the state and then tells the listeners.
 */
#include "ui/panels/UiController.h"

#include "engine/core/Log.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

const char* ToString(nUIState state) {
  switch (state) {
    case nUIState::None: return "None";
    case nUIState::Menu: return "Menu";
    case nUIState::Ingame: return "Ingame";
    case nUIState::Endgame: return "Endgame";
    case nUIState::Skin: return "Skin";
    case nUIState::Setting: return "Setting";
  }
  return "None";
}

UiController::PanelUI* UiController::GetPanel(nUIState state) const {
  auto it = screens_.find(state);
  return it == screens_.end() ? nullptr : it->second;
}

void UiController::RegisterPanel(PanelUI& panel) {
  const auto state = panel.ScreenState();
  // None never gets a panel, so switching to it only hides the current one.
  if (!state || *state == nUIState::None) return;
  if (PanelUI* existing = GetPanel(*state); existing && existing != &panel) {
    eng::Log::Warning(std::string("A second screen for state ") + ToString(*state) + " is ignored: " +
                      panel.GetObject().Name());
    return;
  }
  screens_[*state] = &panel;
}

void UiController::UnregisterPanel(PanelUI& panel) {
  for (auto it = screens_.begin(); it != screens_.end();) {
    // Matches by address, without asking the panel for its state again.
    if (it->second == &panel)
      it = screens_.erase(it);
    else
      ++it;
  }
  // Otherwise the next switch would call HHide through a stale pointer.
  if (currentPanel == &panel) currentPanel = nullptr;
}

void UiController::BackToLastState() {
  if (saveLastStates.empty()) return;
  const nUIState state = saveLastStates.top();
  saveLastStates.pop();
  // The state being left is not saved, or repeated calls would bounce between two screens.
  SwitchState(state, false);
}

void UiController::EnableTouch() { eng::Log::Info("Enable Touch"); }
void UiController::DisableTouch() { eng::Log::Info("Disable Touch"); }

void UiController::SwitchState(nUIState newState, bool saveLastState) {
  if (newState == currentState) return;
  const nUIState old = currentState;
  PanelUI* from = currentPanel;
  PanelUI* to = GetPanel(newState);
  if (from) from->HHide();
  if (to) {
    eng::Log::Info("Transaction Ui state:  to " + to->GetObject().Name());
    to->SShow();
  }
  // A state without a panel is not saved: after Menu, None, Ingame the stack holds only Menu, so
  // going back skips None.
  if (saveLastState && from) saveLastStates.push(old);
  // Set before the signal, so listeners read the new state and panel from the controller; during
  // HHide and SShow it still holds the old ones.
  currentState = newState;
  currentPanel = to;
  onStateChange.Raise(newState);
  if (bgUI) bgUI->SetActive(newState == nUIState::Menu || newState == nUIState::Skin || newState == nUIState::Setting);
}

}  // namespace nUI
