#pragma once
// The UI's side of pointer input. It listens to every pointer event of the input queue (mouse,
// touch, injected) to drive presses, clicks and drags, and claims each tap that lands on a
// raycast target before the world's colliders see it: a tap on a button that overlaps a sprite
// reaches only the button. One pointer is followed at a time.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class UIRect;

class UIInput {
 public:
  // Registers with the input queue once per process (canvases call it when they wake).
  static void EnsureInstalled();

  // Movement (in canvas units of the pressed element's canvas) after which a press turns into
  // a drag, when something above the pressed element can be dragged.
  static float DragThreshold();
  static void SetDragThreshold(float canvasUnits);

  // The object whose handlers hold the current press, or null; whether a drag is running.
  static Object* PressedObject();
  static bool IsDragging();
  // Forgets the pointer's press and drag without telling anyone (engine reset, tests).
  static void Reset();

  // Test helpers: they queue real pointer events, handled at the next frame's Input point.
  static void InjectTap(Vec2 screen);
  static void InjectPress(Vec2 screen);
  static void InjectMove(Vec2 screen);
  static void InjectRelease(Vec2 screen);
  // A press at `from`, `steps` moves to `to`, and a release there.
  static void InjectDrag(Vec2 from, Vec2 to, int steps = 8);
  // The centre of an element on screen (for taps on it).
  static Vec2 CenterOf(const UIRect& rect);
};

}  // namespace eng
