#pragma once
// Where the UI meets the rest of the presentation layer: the size of the surface being drawn
// and the main camera's mapping between the world and the screen.
#include "engine/core/Math.h"

namespace eng {

class UIWorldBridge {
 public:
  // Pixels of the target being drawn (the display, or a capture target while it draws).
  static Vec2 ScreenSize();
  // Through the main camera; with no main camera, the screen camera (centred on the origin).
  static Vec2 WorldToScreen(Vec3 world);
  static Vec3 ScreenToWorld(Vec2 screen);
};

}  // namespace eng
