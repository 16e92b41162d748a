#include "gameplay/UndoManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "tracking/TrackerLogEvent.h"

namespace nUndoSystem {

void MoveBallCommand::Undo() {
  if (toTube && fromTube) toTube->MoveBallsFromBot(fromTube, ballCount);
}

int UndoManager::UndoLeft() { return eng::Settings::GetInt(kUndoLeftKey, kDefaultUndoLeft); }

void UndoManager::SetUndoLeft(int value) { eng::Settings::SetInt(kUndoLeftKey, value); }

void UndoManager::ResetUndoCount() {
  SetUndoLeft(kDefaultUndoLeft);
  onUndoCountChange.Raise();
}

void UndoManager::Undo() {
  if (UndoLeft() == 0) {
    eng::Log::Info("Undo Left =0");
    return;
  }
  if (stackCommand.empty()) {
    eng::Log::Info("Stack Empty");
    return;
  }
  auto* controller = nController::GameplayController::gInstance;
  if (controller) {
    controller->PutBackSelection();
    controller->OnUndo();
  }
  nTracker::TrackerLogEvent::LogEventUseBooster(nTracker::eBoosterProduct::_rollback, nTracker::eBoosterCurrency::_none);
  SetUndoLeft(UndoLeft() - 1);
  std::unique_ptr<ICommand> command = std::move(stackCommand.top());
  stackCommand.pop();
  command->Undo();
  onUndoCountChange.Raise();
}

}  // namespace nUndoSystem
