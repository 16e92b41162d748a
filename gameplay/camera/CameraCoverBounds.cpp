#include "gameplay/camera/CameraCoverBounds.h"

#include <cmath>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/grid/GridEvents.h"

namespace nCamera {

using eng::Vec3;

void CameraCoverBounds::Start() {
  if (IsDuplicate()) return;  // on its way out; the live instance does the fitting
  if (!boundsProvider && !boundsRoot)
    boundsProvider = [] {
      auto* container = nGameplay::TubeContainer::gInstance;
      return container ? container->GetTubesBounds() : std::nullopt;
    };
  gridDoneId_ = nEvent::EventAnimateGridDone::Register([this] { dirty = true; });
  tubeSizeDoneId_ = nEvent::EventAnimateTubeSizeDone::Register([this] { dirty = true; });
}

void CameraCoverBounds::OnSingletonDestroy() {
  nEvent::EventAnimateGridDone::Unregister(gridDoneId_);
  nEvent::EventAnimateTubeSizeDone::Unregister(tubeSizeDoneId_);
}

void CameraCoverBounds::LateUpdate() {
  // A window resized to another shape needs the board fitted again.
  if (eng::Camera* cam = TargetCamera()) {
    const float aspect = cam->Aspect();
    if (lastAspect_ > 0 && std::fabs(aspect - lastAspect_) > 1e-4f) dirty = true;
    lastAspect_ = aspect;
  }
  if (!dirty || adjusting) return;
  dirty = false;
  AdjustCamera();
}

void CameraCoverBounds::AdjustCamera() { StartRoutine(corouAdjustCamera()); }

void CameraCoverBounds::SequenceAdjustCamera() { StartRoutine(corouSequence()); }

eng::Routine CameraCoverBounds::corouSequence() {
  for (int i = 0; i < kSequenceCount; ++i) {
    if (i > 0) co_await eng::WaitSeconds(kSequenceInterval);
    dirty = true;
  }
}

eng::Camera* CameraCoverBounds::TargetCamera() const {
  if (eng::Camera* c = camera.Get()) return c;
  if (auto* own = GetObject().GetComponent<eng::Camera>()) return own;
  return eng::Camera::Main();
}

std::optional<eng::Bounds> CameraCoverBounds::BoardBounds() const {
  if (boundsProvider) return boundsProvider();
  if (const eng::Object* root = boundsRoot.Get()) return eng::SpriteRenderer::BoundsOfActiveSprites(*root);
  return std::nullopt;
}

CameraCoverBounds::Fit CameraCoverBounds::FitFor(const eng::Bounds& board, float aspect, float cameraDepth) const {
  const float ex = board.extents.x, ey = board.extents.y;
  const float l = ex * extentLeft, r = ex * extentRight, t = ey * extentTop, b = ey * extentBot;
  const float width = 2 * ex + l + r, height = 2 * ey + t + b;
  // The board and its margins fill the part of the view above the free strip at the bottom.
  const float shown = 1 - std::clamp(bottomScreenInset, 0.0f, 0.9f);
  float halfHeight = height / 2 / shown;
  if (aspect > 0) halfHeight = std::max(halfHeight, width / 2 / aspect);
  halfHeight = std::max(halfHeight, minOthorSize / shown);
  // Unequal margins shift the view towards the larger one, sideways as well as up and down; the
  // free strip moves it down so the board sits in the middle of what is left.
  const float stripShift = (1 - shown) * halfHeight;
  return {{board.center.x + (r - l) / 2, board.center.y + (t - b) / 2 - stripShift, cameraDepth}, halfHeight};
}

eng::Routine CameraCoverBounds::corouAdjustCamera() {
  co_await eng::NextFrame();
  adjusting = true;
  eng::Camera* target = TargetCamera();
  const std::optional<eng::Bounds> board = BoardBounds();
  if (!target) {
    eng::Log::Warning("Camera fit skipped: no camera");
  } else if (!board) {
    eng::Log::Warning("Camera fit skipped: the board shows no pictures");
  } else {
    eng::Transform& transform = target->GetTransform();
    const Fit fit = FitFor(*board, target->Aspect(), transform.Position().z);
    eng::TweenSystem::Instance().KillTarget(target);
    eng::DOKill(transform);
    eng::DOMove(transform, fit.position, kTweenDuration);
    eng::DOOrthoSize(*target, fit.orthographicSize, kTweenDuration);
  }
  adjusting = false;
}

}  // namespace nCamera
