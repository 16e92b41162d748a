#pragma once
// Orthographic 2D camera. Its object's world position is the centre of the view; the view is
// 2 × OrthographicSize() world units high and Aspect() times as wide, where the aspect is that
// of the target being drawn (the display, or a capture target).
//
// Coordinate spaces:
//   world    - units of the scene, y up;
//   viewport - (0,0) bottom-left to (1,1) top-right of the view;
//   screen   - pixels of the target, origin top-left, y down.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The first active and enabled camera marked main, in creation order; null when none.
  static Camera* Main();
  // A camera on no object, centred on the origin: screen-space drawing when the scene has none.
  static const Camera& Screen();

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight);
  bool IsMain() const { return isMain_; }
  void SetMain(bool main) { isMain_ = main; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }

  float Aspect() const;           // width / height of the target
  Vec2 TargetSize() const;        // pixels of the target
  float VisibleHeight() const { return 2 * orthographicSize_; }
  float VisibleWidth() const { return VisibleHeight() * Aspect(); }
  float PixelsPerUnit() const;    // screen pixels per world unit
  Vec2 Center() const;            // world position of the view's centre
  Bounds ViewBounds() const;      // the visible world rectangle (depth 0)

  Vec3 ViewportToWorld(Vec2 viewport) const;  // depth 0
  Vec2 WorldToViewport(Vec3 world) const;
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;      // depth 0

 private:
  struct DetachedTag {};
  explicit Camera(DetachedTag);
  bool detached_ = false;
  float orthographicSize_ = 5;
  Color background_{0.1f, 0.1f, 0.12f, 1};
  bool isMain_ = true;
  uint64_t serial_;
  size_t slot_;
};

// Tweens the orthographic half-height; the tween targets the camera, so KillTarget(&camera)
// stops it (position tweens go through the camera's transform, see TransformTweens.h).
Tween DOOrthoSize(Camera& camera, float endHalfHeight, float duration);

}  // namespace eng
