/*
 * Spends one unit of the persisted undo stock to run the newest command on the shared stack
 * backwards. The stock lives in the player data, so it is read afresh on each call, while the
 * commands exist only in memory.
 */
#include "gameplay/UndoManager.h"

#include "engine/core/Log.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "playerdata/PersistentData.h"
#include "tracking/TrackerLogEvent.h"

namespace nUndoSystem {

void MoveBallCommand::Undo() {
  // The balls travel the recorded move in reverse, from toTube to fromTube; if either pointer is
  // null nothing moves.
  if (toTube && fromTube) toTube->MoveBallsFromBot(fromTube, ballCount);
}

int UndoManager::UndoLeft() { return nController::PersistentData::UndoLeft().Value(); }

void UndoManager::SetUndoLeft(int value) { nController::PersistentData::UndoLeft().Value(value); }

void UndoManager::ResetUndoCount() {
  SetUndoLeft(nController::PersistentData::UndoLeft().defaultValue);
  // SetUndoLeft only stores the value, so listeners have to be told here.
  onUndoCountChange.Raise();
}

void UndoManager::Undo() {
  if (UndoLeft() == 0) {
    eng::Log::Info("Undo Left =0");
    return;
  }
  // Checked before the stock is touched, so an undo with no recorded move costs nothing.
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
  // Moving the pointer out leaves a null entry for pop to discard; the local then owns the command
  // until the function returns.
  std::unique_ptr<ICommand> command = std::move(stackCommand.top());
  stackCommand.pop();
  command->Undo();
  onUndoCountChange.Raise();
}

}  // namespace nUndoSystem
