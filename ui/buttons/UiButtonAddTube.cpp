/*
 * Supplies the add-tube side of the shared booster tap: the stock comes from the saved counter,
 * while availability and the tube itself come from the gameplay controller.
 */
#include "ui/buttons/UiButtonAddTube.h"

#include "gameplay/GameplayController.h"
#include "playerdata/PersistentData.h"

namespace nUI::nButton {

using nController::GameplayController;
using nController::PersistentData;

int UiButtonAddTube::Stock() const { return PersistentData::AddTubeLeft().Value(); }

bool UiButtonAddTube::Available() const {
  auto* gameplay = GameplayController::gInstance;
  return gameplay && gameplay->CanIncreaseTube();
}

void UiButtonAddTube::UseFree() {
  // No null check here: Click() gets this far only after Available() has found a controller.
  GameplayController::gInstance->IncreaseTube();
  PersistentData::AddTubeLeft().Value(Stock() - 1);
}

std::function<void()> UiButtonAddTube::Reward() const {
  return [] {
    // Looked up when the reward is granted, since the controller may have gone while the ad ran.
    if (auto* gameplay = GameplayController::gInstance) gameplay->IncreaseTube();
  };
}

void UiButtonAddTube::Listen(std::vector<eng::Subscription>& subscriptions) {
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay) return;
  subscriptions.push_back(gameplay->onAddTube.Connect([this] { Refresh(); }));
  // A new board fills the pool after the clear that raised onAddTube: ask again once it stands.
  subscriptions.push_back(gameplay->onLevelBuilt.Connect([this] { Refresh(); }));
}

}  // namespace nUI::nButton
