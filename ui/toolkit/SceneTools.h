#pragma once
// Components placed in scenes for layout and motion; game code does not call them.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace lib::tarn {

// Places its children on a grid centred on its own position, in the picture plane: gridSize.x
// columns, gridSize.y rows, `spacing` world units apart, the first row on top, filled left to
// right. Runs when started, when activated and every frame. Children keep their depth (z).
// With no children it writes "No child objects found to arrange in the grid." as a warning.
class GridWithTransformedChildren : public eng::Component {
 public:
  struct GridSize {
    int x = 3;  // columns
    int y = 3;  // rows
  };
  GridSize gridSize;
  float spacing = 1;

  void Arrange();

  void OnEnable() override { Arrange(); }
  void Start() override { Arrange(); }
  void Update() override { Arrange(); }
};

// Multiplies its object's scale by scaleRatio when it wakes on a tablet.
class ScaleOnIpadDevice : public eng::Component {
 public:
  float scaleRatio = 1;

  // A tablet: a diagonal (pixels ÷ dots per inch) above 6.5 inches, and a longer side that
  // divided by the shorter side in whole numbers gives 1.
  static bool IsTabletScreen(int widthPixels, int heightPixels, float dotsPerInch);

  void Awake() override;
};

// Copies the world position of `following` every frame (after the frame's tweens and
// routines); switches itself off once `following` is gone.
class FollowTransform : public eng::Component {
 public:
  eng::Ref<eng::Object> following;

  void LateUpdate() override;
};

// Keeps its world rotation at eulerAngle every frame (a label that stays upright on a turning
// wheel). The 2D world turns about the viewing axis only: eulerAngle.z is the angle.
class StayInAngle : public eng::Component {
 public:
  eng::Vec3 eulerAngle{0, 0, 0};

  void LateUpdate() override;
};

// Turns about its forward (viewing) axis by rps turns per second, counter-clockwise for a
// positive speed, in fixed time steps, while rotating.
class Rotater : public eng::Component {
 public:
  float rps = 1;
  bool isRotating = true;

  void StartRotate() { isRotating = true; }
  void StopRotate() { isRotating = false; }
  void SetSpeed(float turnsPerSecond) { rps = turnsPerSecond; }

  void FixedUpdate() override;
};

// Switches off its object's renderer when started (helpers visible only while editing).
class DisableRendererOnStart : public eng::Component {
 public:
  void Start() override;
};

}  // namespace lib::tarn
