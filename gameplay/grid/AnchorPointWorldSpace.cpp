/*
 * Turns the chosen anchor into a viewport fraction, asks the main camera for the world point there
 * and moves the object to it.
 */
#include "gameplay/grid/AnchorPointWorldSpace.h"

#include "engine/core/Log.h"
#include "engine/present/Camera.h"

namespace nGrid {

eng::Vec2 AnchorPointWorldSpace::ViewportPoint(AnchorType type) {
  switch (type) {
    case AnchorType::TopLeft: return {0, 1};
    case AnchorType::Top: return {0.5f, 1};
    case AnchorType::TopRight: return {1, 1};
    case AnchorType::Left: return {0, 0.5f};
    case AnchorType::Center: return {0.5f, 0.5f};
    case AnchorType::Right: return {1, 0.5f};
    case AnchorType::BotLeft: return {0, 0};
    case AnchorType::Bot: return {0.5f, 0};
    case AnchorType::BotRight: return {1, 0};
  }
  // Reached only by a value outside the enum, which counts as the centre.
  return {0.5f, 0.5f};
}

void AnchorPointWorldSpace::Anchor() {
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera) {
    eng::Log::Error("Main camera not found!");
    return;
  }
  eng::Vec3 point = camera->ViewportToWorld(ViewportPoint(anchorType));
  // Only x and y are taken from the camera's answer.
  point.z = 0;
  GetTransform().SetPosition(point);
}

}  // namespace nGrid
