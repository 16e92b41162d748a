#pragma once
// Base of everything that draws. A drawable takes part while it is active and enabled.
//
// Each frame the renderer draws, with the main camera:
//   1. the world layer: drawables sorted by DrawOrder (higher in front); equal orders keep
//      the order the drawables were created in;
//   2. the overlay layer (screen space, e.g. the UI canvas): drawn after the whole world, sorted
//      the same way.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Camera;
class RenderContext;

enum class DrawLayer { World, Overlay };

class Drawable : public Component {
 public:
  Drawable();
  ~Drawable() override;

  virtual int DrawOrder() const { return 0; }
  virtual DrawLayer Layer() const { return DrawLayer::World; }
  virtual void Draw(RenderContext& context, const Camera& camera) = 0;

  // Active and enabled drawables of a layer, back to front.
  static std::vector<Drawable*> SortedForDrawing(DrawLayer layer);
  uint64_t CreationSerial() const { return serial_; }

 private:
  uint64_t serial_;
  size_t slot_;
};

}  // namespace eng
