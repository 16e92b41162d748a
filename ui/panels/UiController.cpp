#include "ui/panels/UiController.h"

#include "engine/core/Log.h"
#include "levels/GameManager.h"
#include "ui/panels/PanelUI.h"
#include "ui/sound/SoundController.h"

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
    if (it->second == &panel)
      it = screens_.erase(it);
    else
      ++it;
  }
  if (currentPanel == &panel) currentPanel = nullptr;
  // A hiding panel that goes away ends its transition: the next one shows now.
  if (hidingPanel_ == &panel) EndTransition();
}

void UiController::ShowInGame() {
  auto* manager = nController::GameManager::gInstance;
  if (auto* sound = nController::SoundController::gInstance; sound && !(manager && manager->isBuildCreative))
    sound->PlayMusicLoop();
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
  if (!InTransition()) {
    ApplySwitch(newState, saveLastState);
    return;
  }
  // The same state as the one things are heading to: repeated taps make one transition.
  const nUIState heading = pending_.empty() ? currentState : pending_.back().state;
  if (newState == heading) return;
  pending_.push_back({newState, saveLastState});
}

void UiController::ApplySwitch(nUIState newState, bool saveLastState) {
  if (newState == currentState) return;
  PanelUI* to = GetPanel(newState);
  if (!to && newState != nUIState::None) {
    eng::Log::Error(std::string("No screen for state ") + ToString(newState) + ": the switch is left out");
    return;
  }
  const nUIState old = currentState;
  PanelUI* from = currentPanel;
  if (saveLastState && from) saveLastStates.push(old);
  currentState = newState;
  currentPanel = to;

  if (from && !to) {
    from->onHideDoneFixedTransision = nullptr;
    from->HHide();
  } else if (to && (!from || !from->IsShow)) {
    ShowScreen(*to);
  } else if (from && to) {
    HideThenShow(*from);
  }
  onStateChange.Raise(newState);
  UpdateBackdrop();
}

// The next panel (currentPanel by then) shows when `from` has finished hiding.
void UiController::HideThenShow(PanelUI& from) {
  hidingPanel_ = &from;
  const int transition = ++transition_;
  from.onHideDoneFixedTransision = [this, panel = &from, transition] {
    panel->onHideDoneFixedTransision = nullptr;  // chains this transition only
    if (transition == transition_) EndTransition();
  };
  from.HHide();
}

void UiController::ShowScreen(PanelUI& panel) {
  eng::Log::Info("Transaction Ui state:  to " + panel.GetObject().Name());
  panel.SShow();
}

void UiController::EndTransition() {
  hidingPanel_ = nullptr;
  ++transition_;
  if (currentPanel) ShowScreen(*currentPanel);
  while (!pending_.empty() && !InTransition()) {
    const Request next = pending_.front();
    pending_.erase(pending_.begin());
    ApplySwitch(next.state, next.saveLastState);
  }
}

void UiController::UpdateBackdrop() {
  eng::Object* backdrop = bgUI.Get();
  if (!backdrop) return;
  backdrop->SetActive(currentState == nUIState::Menu || currentState == nUIState::Skin ||
                      currentState == nUIState::Setting);
}

}  // namespace nUI
