#include "ui/panels/UiController.h"

#include "engine/core/Log.h"
#include "levels/GameManager.h"
#include "ui/panels/SimplePanels.h"
#include "ui/panels/UiIngame.h"
#include "ui/sound/SoundController.h"

namespace nUI {

const char* UiController::ToString(nUIState state) {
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

void UiController::ShowInGame() {
  auto* manager = nController::GameManager::gInstance;
  if (!(manager && manager->isBuildCreative))
    if (auto* sound = nController::SoundController::gInstance) sound->PlayMusicLoop();
  SwitchState(nUIState::Ingame, true);
}

void UiController::ShowMenu() {
  if (auto* sound = nController::SoundController::gInstance) sound->StopMusicLoop();
  SwitchState(nUIState::Menu, true);
}

void UiController::BackToLastState() {
  if (saveLastStates.empty()) return;
  const nUIState state = saveLastStates.top();
  saveLastStates.pop();
  SwitchState(state, false);
}

void UiController::EnableTouch() { eng::Log::Info("Enable Touch"); }
void UiController::DisableTouch() { eng::Log::Info("Disable Touch"); }

void UiController::SwitchState(nUIState newState, bool saveLastState) {
  if (newState == currentState) return;
  const nUIState old = currentState;
  // The screens that exist so far: menu, in-game and end of level.
  auto hide = [](nUIState state) {
    if (state == nUIState::Ingame && UiIngame::gInstance) UiIngame::gInstance->HHide();
    if (state == nUIState::Menu && UiMenu::gInstance) UiMenu::gInstance->HHide();
    if (state == nUIState::Endgame && UiEndgame::gInstance) UiEndgame::gInstance->HHide();
  };
  auto show = [](nUIState state) {
    eng::Component* panel = nullptr;
    if (state == nUIState::Ingame) panel = UiIngame::gInstance;
    if (state == nUIState::Menu) panel = UiMenu::gInstance;
    if (state == nUIState::Endgame) panel = UiEndgame::gInstance;
    if (!panel) return;
    eng::Log::Info("Transaction Ui state:  to " + panel->GetObject().Name());
    if (state == nUIState::Ingame) UiIngame::gInstance->SShow();
    if (state == nUIState::Menu) UiMenu::gInstance->SShow();
    if (state == nUIState::Endgame) UiEndgame::gInstance->SShow();
  };
  hide(old);
  show(newState);
  if (saveLastState && old != nUIState::None) saveLastStates.push(old);
  currentState = newState;
  if (onStateChange) onStateChange(newState);
}

}  // namespace nUI
