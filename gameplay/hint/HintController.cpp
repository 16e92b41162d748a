#include "gameplay/hint/HintController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Camera.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIWorldBridge.h"
#include "gameplay/Ball.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/hint/AddTubePointer.h"
#include "gameplay/stuck/StuckBoardCheck.h"

namespace nController {

using nGameplay::Ball;
using nGameplay::Tube;
using nGameplay::nHint::Hint;

namespace {
Hint* HintOf(eng::Component* c) { return c ? c->GetObject().GetComponent<Hint>() : nullptr; }
}  // namespace

void HintController::Init() {
  CollectTubes();
  // Beside the controller rather than below it: the container below may clear its children.
  eng::Object* parent = GetObject().Parent() ? GetObject().Parent() : &GetObject();
  if (!hintAddTube) hintAddTube = drawnPointer_ = &nGameplay::nHint::AddTubePointer::Make(*parent);
}

void HintController::Start() {
  gameplayController = GameplayController::gInstance;
  if (gameplayController) moveSubscription_ = gameplayController->onMoveDone.Connect([this] { OnMoveDone(); });
  undoSubscription_ = nUndoSystem::UndoManager::onUndoCountChange.Connect([this] { OnMoveDone(); });
  if (auto* stuck = StuckBoardCheck::gInstance)
    stuckSubscription_ = stuck->onVerdictChange.Connect([this](StuckBoardCheck::eVerdict verdict) {
      if (verdict == StuckBoardCheck::eVerdict::Stuck && hintType == 0) HideHint();
    });
  if (auto* board = GetObject().GetComponent<nGameplay::TubeContainer>())
    rebuiltSubscription_ = board->onTubesRebuilt.Connect([this] { CollectTubes(); });
  if (hintAddTube) hintAddTube->SetActive(false);
}

void HintController::CollectTubes() {
  // A hint shown on a replaced tube went with it: only the pointers to it are let go here.
  hintTube = hintBall = nullptr;
  showingHint = false;
  tubes = GetObject().GetComponentsInChildren<Tube>(true);
}

void HintController::OnSingletonDestroy() {
  moveSubscription_.Reset();
  undoSubscription_.Reset();
  stuckSubscription_.Reset();
  rebuiltSubscription_.Reset();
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

void HintController::LateUpdate() {
  if (hintAddTube && hintAddTube->ActiveSelf()) PlaceAddTubePointer();
}

void HintController::PlaceAddTubePointer() {
  // A pointer the scene gives stands where the scene put it.
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera || !hintAddTube || hintAddTube != drawnPointer_) return;
  eng::Vec3 at = camera->ViewportToWorld(addTubeViewportPoint);
  if (addTubeButton) {
    if (const auto* rect = addTubeButton->GetComponent<eng::UIRect>()) {
      const eng::Rect screen = rect->ScreenRect();  // y down: y is the top edge
      at = eng::UIWorldBridge::ScreenToWorld({screen.x + screen.w / 2, screen.y});
    } else {
      at = addTubeButton->GetTransform().Position();
    }
  }
  eng::Transform& t = hintAddTube->GetTransform();
  t.SetPosition({at.x, at.y, 0});
  const float scale = camera->VisibleHeight() / nGameplay::nHint::AddTubePointer::kViewHeight;
  t.SetLocalScale({scale, scale, 1});
}

void HintController::ShowHint() {
  eng::Log::Info("Show Hint");
  showingHint = true;
  if (hintType == 1) {
    // The add-tube button does nothing once the board has no room for a tube: never point at it.
    const auto* gameplay = GameplayController::gInstance;
    if (gameplay && !gameplay->CanIncreaseTube()) return;
    if (hintAddTube) {
      PlaceAddTubePointer();
      hintAddTube->SetActive(true);
    }
    return;
  }
  hintTube = hintBall = nullptr;
  // No move of a stuck board leads to a win: nothing blinks there.
  if (const auto* stuck = StuckBoardCheck::gInstance; stuck && stuck->IsStuck()) return;
  std::vector<Ball*> tops;
  for (Tube* tube : tubes)
    if (Ball* top = tube->GetPeekBall()) tops.push_back(top);
  std::vector<Tube*> shuffled = tubes;
  eng::Random::Shuffle(shuffled, rng_);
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
