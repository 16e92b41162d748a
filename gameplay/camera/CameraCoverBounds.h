#pragma once
// Moves and zooms the game camera so the whole board fits the screen.
//
// A fit is requested by marking the component dirty (QueueAdjustCamera, either layout event,
// the five requests of SequenceAdjustCamera); once per frame, after the updates, a pending
// request starts one fit. A fit waits one frame (the board has settled by then), measures the
// board, adds the margins, takes the orthographic half-height that shows both its height and
// its width at the camera's aspect (never below minOthorSize) and tweens the camera there in
// 0.5 s, replacing any camera tween still running.
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/present/Camera.h"
#include "ui/toolkit/Singleton.h"

namespace nCamera {

class CameraCoverBounds : public lib::tarn::sSingleton<CameraCoverBounds> {
 public:
  static constexpr float kTweenDuration = 0.5f;
  static constexpr int kSequenceCount = 5;
  static constexpr float kSequenceInterval = 0.2f;

  float minOthorSize = 12;
  float extentTop = 0.2f, extentBot = 0.2f;       // fractions of the board's half-height
  float extentLeft = 0.05f, extentRight = 0.05f;  // fractions of the board's half-width
  // Fraction of the screen's height kept free at the bottom (a banner lies there); the board
  // fits in the rest. Set it, then QueueAdjustCamera.
  float bottomScreenInset = 0;
  bool dirty = false;
  bool adjusting = false;

  // Where the board is. When neither is set at start, the tube container's bounds are used.
  std::function<std::optional<eng::Bounds>()> boundsProvider;
  eng::Ref<eng::Object> boundsRoot;  // union of the shown pictures at or below it
  // The camera moved; the one on this object (else the main camera) when not set.
  eng::Ref<eng::Camera> camera;

  void QueueAdjustCamera() { dirty = true; }
  // Starts a fit now, whatever is pending.
  void AdjustCamera();
  // Requests a fit five times, 0.2 s apart, so the camera follows a board that is still
  // appearing and sliding.
  void SequenceAdjustCamera();

  struct Fit {
    eng::Vec3 position;
    float orthographicSize;
  };
  // The camera placement that shows `board` with the margins at this aspect.
  Fit FitFor(const eng::Bounds& board, float aspect, float cameraDepth) const;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnSingletonDestroy() override;

 private:
  eng::Routine corouAdjustCamera();
  eng::Routine corouSequence();
  std::optional<eng::Bounds> BoardBounds() const;
  eng::Camera* TargetCamera() const;

  float lastAspect_ = 0;
  eng::SignalHandle gridDoneId_ = 0;
  eng::SignalHandle tubeSizeDoneId_ = 0;
};

}  // namespace nCamera
