#pragma once
// Keeps the main camera framed on a set of pictures, every frame: the union of their bounds,
// pushed out on each side by the extents, plus `padding` above the orthographic half-height
// that fits both the height and the width. The camera keeps its own depth.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/present/SpriteRenderer.h"

namespace nGrid {

class SpriteRendererBounds : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SpriteRenderer>> spriteRenderers;
  float padding = 1;
  eng::Vec2 extentsHorizontal{0, 0};  // x: extra room on the right, y: on the left
  eng::Vec2 extentsVertical{0, 0};    // x: extra room at the top, y: at the bottom

  void Fit();
  // The listed pictures' bounds with the extents applied; none when no listed picture is shown.
  std::optional<eng::Bounds> FramedBounds() const;

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace nGrid
