/*
 * Merges the bounds of the shown sprites, adds the margins and sets the main camera's size and
 * position to fit. With no sprite shown, the camera stays as it was.
 */
#include "gameplay/grid/SpriteRendererBounds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"

namespace nGrid {

std::optional<eng::Bounds> SpriteRendererBounds::FramedBounds() const {
  std::optional<eng::Bounds> out;
  for (const auto& ref : spriteRenderers) {
    const eng::SpriteRenderer* sprite = ref.Get();
    if (!sprite || !sprite->IsShown()) continue;
    if (out)
      out->Encapsulate(sprite->WorldBounds());
    else
      out = sprite->WorldBounds();
  }
  if (!out) return out;
  const eng::Vec2 h = extentsHorizontal, v = extentsVertical;
  // Unequal margins shift the centre by half their difference: 3 on the right and 1 on the left
  // move it by 1 and add 2 to the half-width.
  out->center += {(h.x - h.y) / 2, (v.x - v.y) / 2, 0};
  out->extents += {(h.x + h.y) / 2, (v.x + v.y) / 2, 0};
  return out;
}

void SpriteRendererBounds::Fit() {
  const std::optional<eng::Bounds> bounds = FramedBounds();
  eng::Camera* camera = eng::Camera::Main();
  if (!camera) {
    eng::Log::Error("Main camera not found!");
    return;
  }
  if (!bounds) return;
  const float width = bounds->Size().x, height = bounds->Size().y;
  const float aspect = camera->Aspect();
  float halfHeight = height / 2;
  // Half-width is half-height times aspect, so a width of 16 at aspect 2 needs a half-height of 4.
  if (aspect > 0) halfHeight = std::max(halfHeight, width / 2 / aspect);
  camera->SetOrthographicSize(halfHeight + padding);
  eng::Transform& transform = camera->GetTransform();
  transform.SetPosition({bounds->center.x, bounds->center.y, transform.Position().z});
}

}  // namespace nGrid
