#include "gameplay/GameplayController.h"

#include "engine/core/Log.h"
#include "gameplay/Tube.h"

namespace nController {

using nGameplay::Tube;

void GameplayController::OnClickTube(Tube* tube) {
  if (!IsPlaying || !tube) return;
  const int topId = tube->GetPeekBallId();
  if (!selectingTube) {
    if (topId == 0) {
      eng::Log::Info("Tube is empty");
    } else if (tube->IsBallMovingInside()) {
      eng::Log::Info("Ball moving inside");
    } else {
      selectingTube = tube;
      tube->MovePeekBallToTopSlot();
    }
  } else if (tube == selectingTube) {
    selectingTube->MovePeekBallFromTopDown();
    selectingTube = nullptr;
  } else if (tube->GetSlotLeft() > 0 && IsMoveFree) {
    eng::Log::Info("move ok");
    Tube* source = selectingTube;
    selectingTube = nullptr;
    source->TryTransferPeekBallsToTube(tube);
    ++MoveCount;
  } else if (tube->GetSlotLeft() > 0 && (topId == 0 || topId == selectingTube->GetPeekBallId())) {
    Tube* source = selectingTube;
    selectingTube = nullptr;
    source->TryTransferPeekBallsToTube(tube);
    ++MoveCount;
  } else {
    selectingTube->MovePeekBallFromTopDown();
    selectingTube = tube;
    tube->MovePeekBallToTopSlot();
  }
  if (onMoveDone) onMoveDone();
}

void GameplayController::SetBallCounts(const std::vector<std::vector<int>>& tubes) {
  ballCounts.clear();
  for (const auto& tube : tubes)
    for (int id : tube) ++ballCounts[id];
}

int GameplayController::GetBallCount(int id) const {
  auto it = ballCounts.find(id);
  return it == ballCounts.end() ? 0 : it->second;
}

void GameplayController::CheckWin() {
  if (!IsPlaying || !isBoardSolved || !isBoardSolved()) return;
  IsWin = true;
  IsPlaying = false;
  if (onWin) onWin();
}

void GameplayController::PutBackSelection() {
  if (!selectingTube) return;
  selectingTube->MovePeekBallFromTopDown();
  selectingTube = nullptr;
}

}  // namespace nController
