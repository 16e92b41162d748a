/*
 * Polls three shortcut keys and passes the first match to the gameplay or screen controller. If
 * that controller has no instance, the key does nothing and the later keys are not tried.
 */
#include "services/cheat/CheatSystem.h"

#include "engine/present/Input.h"
#include "gameplay/GameplayController.h"
#include "ui/panels/UiController.h"

namespace nCheat {

void CheatSystem::Update() {
  using eng::Input;
  if (Input::ShortcutPressed(kWinKey)) {
    if (auto* gameplay = nController::GameplayController::gInstance) gameplay->CheatWin();
  } else if (Input::ShortcutPressed(kHideScreensKey)) {
    if (auto* ui = nUI::UiController::gInstance) ui->ShowNone();
  } else if (Input::ShortcutPressed(kBackKey)) {
    if (auto* ui = nUI::UiController::gInstance) ui->BackToLastState();
  }
}

}  // namespace nCheat
