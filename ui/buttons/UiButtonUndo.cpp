/*
 * Connects the shared booster button to the undo stock by forwarding its hooks to UndoManager's
 * static functions.
 */
#include "ui/buttons/UiButtonUndo.h"

#include "gameplay/UndoManager.h"

namespace nUI::nButton {

using nUndoSystem::UndoManager;

int UiButtonUndo::Stock() const { return UndoManager::UndoLeft(); }

void UiButtonUndo::UseFree() { UndoManager::Undo(); }

std::function<void()> UiButtonUndo::Reward() const { return [] { UndoManager::ResetUndoCount(); }; }

void UiButtonUndo::Listen(std::vector<eng::Subscription>& subscriptions) {
  // The callback captures this, so the subscription must end before the button does.
  subscriptions.push_back(UndoManager::onUndoCountChange.Connect([this] { Refresh(); }));
}

}  // namespace nUI::nButton
