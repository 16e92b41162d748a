/*
 * Places the view in the world and converts between world, viewport and target pixels. Cameras
 * enter a shared list when constructed and leave it when destroyed, and Main() searches that list
 * on each call. The conversions read the target size afresh from Display, so their results follow
 * a capture's size override while it is set.
 */
#include "engine/present/Camera.h"

#include <algorithm>

#include "engine/present/Display.h"
#include "engine/present/InstanceList.h"
#include "engine/present/Renderer.h"

namespace eng {

namespace {
detail::InstanceList<Camera>& AllCameras() {
  // Never destroyed: components may outlive static teardown (the engine is torn down at exit).
  static auto* list = new detail::InstanceList<Camera>();
  return *list;
}
// Keeps VisibleHeight() above zero, since the conversions divide by it.
constexpr float kSmallestSize = 1e-4f;
}  // namespace

Camera::Camera() {
  slot_ = AllCameras().Add(this, serial_);
  Renderer::EnsureInstalled();
}

// Not main, so Main() passes over it before asking whether it is active.
Camera::Camera(DetachedTag) : detached_(true), isMain_(false) { slot_ = AllCameras().Add(this, serial_); }

const Camera& Camera::Screen() {
  static const Camera* screen = new Camera(DetachedTag{});  // never destroyed: used until exit
  return *screen;
}

Camera::~Camera() {
  // Removal may put another camera into the freed slot. That camera must learn its new slot, or
  // its own destructor would remove the wrong entry.
  AllCameras().Remove(slot_, [](Camera* moved, size_t slot) { moved->slot_ = slot; });
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  uint64_t bestSerial = 0;
  for (const auto& entry : AllCameras().Entries()) {
    Camera* c = entry.item;
    if (!c->isMain_ || !c->IsActiveAndEnabled()) continue;
    // Removals can reorder the list, so the lowest serial decides, not the position.
    if (!best || entry.serial < bestSerial) {
      best = c;
      bestSerial = entry.serial;
    }
  }
  return best;
}

void Camera::SetOrthographicSize(float halfHeight) { orthographicSize_ = std::max(halfHeight, kSmallestSize); }

Vec2 Camera::TargetSize() const { return Display::TargetSize(); }

float Camera::Aspect() const {
  const Vec2 size = TargetSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

float Camera::PixelsPerUnit() const { return TargetSize().y / VisibleHeight(); }

Vec2 Camera::Center() const { return detached_ ? Vec2{} : GetTransform().Position().xy(); }

Bounds Camera::ViewBounds() const { return {Vec3(Center(), 0), {VisibleWidth() / 2, VisibleHeight() / 2, 0}}; }

Vec3 Camera::ViewportToWorld(Vec2 viewport) const {
  const Vec2 c = Center();
  return {c.x + (viewport.x - 0.5f) * VisibleWidth(), c.y + (viewport.y - 0.5f) * VisibleHeight(), 0};
}

Vec2 Camera::WorldToViewport(Vec3 world) const {
  const Vec2 c = Center();
  return {(world.x - c.x) / VisibleWidth() + 0.5f, (world.y - c.y) / VisibleHeight() + 0.5f};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Vec2 size = TargetSize();
  const Vec2 c = Center();
  const float ppu = size.y / VisibleHeight();
  // One scale serves both axes; y flips because screen y grows downwards. With a 540x960 target,
  // half-height 5 and centre (0,0), ppu is 96 and world (1,2) lands on pixel (366,288).
  return {size.x / 2 + (world.x - c.x) * ppu, size.y / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec2 size = TargetSize();
  const Vec2 c = Center();
  const float ppu = size.y / VisibleHeight();
  return {c.x + (screen.x - size.x / 2) / ppu, c.y - (screen.y - size.y / 2) / ppu, 0};
}

// Steps go through the setter, so values below the smallest size are clamped.
Tween DOOrthoSize(Camera& camera, float endHalfHeight, float duration) {
  Camera* c = &camera;
  return TweenSystem::Instance()
      .To([c] { return c->OrthographicSize(); }, [c](float v) { c->SetOrthographicSize(v); }, endHalfHeight, duration)
      .SetTarget(static_cast<const Trackable*>(c));
}

}  // namespace eng
