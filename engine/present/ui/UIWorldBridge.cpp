/*
 * Forwards UI coordinate questions to the display and to a camera looked up afresh on each call,
 * so a new main camera counts from the next conversion.
 */
#include "engine/present/ui/UIWorldBridge.h"

#include "engine/present/Camera.h"
#include "engine/present/Display.h"

namespace eng {

namespace {
const Camera& ViewCamera() {
  if (const Camera* main = Camera::Main()) return *main;
  return Camera::Screen();
}
}  // namespace

Vec2 UIWorldBridge::ScreenSize() { return Display::TargetSize(); }

Vec2 UIWorldBridge::WorldToScreen(Vec3 world) { return ViewCamera().WorldToScreen(world); }

Vec3 UIWorldBridge::ScreenToWorld(Vec2 screen) { return ViewCamera().ScreenToWorld(screen); }

}  // namespace eng
