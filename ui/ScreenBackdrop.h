#pragma once
// Draws a UI image over the whole screen behind everything in the world: the game's background.
// The UI canvas draws above the world, so the background cannot live on it; this drawable lays
// the image out the way a full-screen element of a 1080-wide canvas would (match width), so
// sliced borders and tiles keep their canvas size, and draws it first.
#include <limits>

#include "engine/present/Drawable.h"
#include "engine/present/ui/UIImage.h"

namespace nUI {

class ScreenBackdrop : public eng::Drawable {
 public:
  static constexpr int kDrawOrder = std::numeric_limits<int>::min() / 2;

  eng::UIImage* image = nullptr;
  float referenceWidth = 1080;  // canvas units across the screen

  int DrawOrder() const override { return kDrawOrder; }
  void Draw(eng::RenderContext& context, const eng::Camera& camera) override;
};

}  // namespace nUI
