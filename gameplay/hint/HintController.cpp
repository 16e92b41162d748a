#include "gameplay/hint/HintController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/Ball.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/UndoManager.h"

namespace nController {

using nGameplay::Ball;
using nGameplay::Tube;
using nGameplay::nHint::Hint;

namespace {
Hint* HintOf(eng::Component* c) { return c ? c->GetObject().GetComponent<Hint>() : nullptr; }
}  // namespace

void HintController::Init() { tubes = GetObject().GetComponentsInChildren<Tube>(true); }

void HintController::Start() {
  gameplayController = GameplayController::gInstance;
  if (gameplayController) moveSubscription_ = gameplayController->onMoveDone.Connect([this] { OnMoveDone(); });
  undoSubscription_ = nUndoSystem::UndoManager::onUndoCountChange.Connect([this] { OnMoveDone(); });
  if (hintAddTube) hintAddTube->SetActive(false);
}

void HintController::OnSingletonDestroy() {
  moveSubscription_.Reset();
  undoSubscription_.Reset();
}

void HintController::OnMoveDone() {
  lastTimeMove = eng::Time::TimeSinceStart();
  dirty = true;
  if (showingHint) HideHint();
}

void HintController::HideHint() {
  if (hintTube) hintTube->HideHint();
  if (hintBall) hintBall->HideHint();
  showingHint = false;
  hintTube = hintBall = nullptr;
  if (hintAddTube) hintAddTube->SetActive(false);
}

void HintController::SetHintType(int type) {
  hintType = type;
  HideHint();
}

void HintController::Update() {
  if (!dirty || showingHint || eng::Time::TimeSinceStart() <= lastTimeMove + timeHint) return;
  dirty = false;
  if (gameplayController && gameplayController->IsPlaying) ShowHint();
}

void HintController::ShowHint() {
  eng::Log::Info("Show Hint");
  showingHint = true;
  if (hintType == 1) {
    if (hintAddTube) hintAddTube->SetActive(true);
    return;
  }
  hintTube = hintBall = nullptr;
  std::vector<Ball*> tops;
  for (Tube* tube : tubes)
    if (Ball* top = tube->GetPeekBall()) tops.push_back(top);
  std::vector<Tube*> shuffled = tubes;
  std::shuffle(shuffled.begin(), shuffled.end(), rng_);
  // No early exit: the last match wins, so the target is a random one of the matching tubes.
  for (Tube* tube : shuffled) {
    Ball* p = tube->GetPeekBall();
    if (tube->GetSlotLeft() <= 0 || !p) continue;
    for (Ball* q : tops) {
      if (q == p || q->BallId != p->BallId) continue;
      hintBall = HintOf(q);
      hintTube = HintOf(tube);
    }
  }
  if (hintBall && hintTube) {
    hintBall->ShowHint();
    hintTube->ShowHint();
  }
}

}  // namespace nController
