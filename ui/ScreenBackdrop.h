#pragma once
// Draws a UI image over the whole screen behind everything in the world: the game's background.
// The UI canvas draws above the world, so the background cannot live on it; this drawable lays
// the image out the way a full-screen element of a 1080-wide canvas would (match width), so
// sliced borders and tiles keep their canvas size, and draws it first.
//
// A stretched (Simple) picture whose size is not the screen's is resampled once, in 8-bit rows
// with area averaging, to the screen's size and kept until the picture or the screen changes.
// It covers the screen without distortion: the part of the picture with the screen's shape,
// centred, is what is resampled (a portrait theme on a landscape window loses its top and bottom).
// every frame is then a plain copy, and no full-screen float buffer is ever made. The theme
// pictures ship at the default window's size, where no copy is needed at all.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/present/Drawable.h"
#include "engine/present/Picture.h"
#include "engine/present/ui/UIImage.h"

namespace nUI {

class ScreenBackdrop : public eng::Drawable {
 public:
  static constexpr int kDrawOrder = std::numeric_limits<int>::min() / 2;

  eng::UIImage* image = nullptr;
  float referenceWidth = 1080;  // canvas units across the screen
  // Another backdrop over the game's background (a plain colour for recordings) draws later.
  int drawOrder = kDrawOrder;

  int DrawOrder() const override { return drawOrder; }
  void Draw(eng::RenderContext& context, const eng::Camera& camera) override;

  // The screen-sized copy in use; nullptr while the picture is drawn as it is.
  const eng::PicturePtr& FittedCopy() const { return fitted_; }

  // The centred part of `source` with the shape of a width x height screen, in whole pixels.
  static eng::Rect CoverSource(const eng::Rect& source, int width, int height);

  // RGBA8 pixels (straight alpha) of `source` in `texture`, resampled to width x height: each
  // output pixel averages the input pixels its footprint covers, weighted by coverage and alpha
  // (linear interpolation where the picture is enlarged). Two rows of accumulators at a time.
  static std::vector<uint8_t> ResampleRows(const eng::Texture& texture, const eng::Rect& source, int width, int height);

 private:
  // The picture as drawn over a width x height screen: itself, or its fitted copy.
  const eng::Picture& PictureFor(const eng::Picture& picture, int width, int height);

  eng::PicturePtr fitted_;
  uint64_t fittedSerial_ = 0;
  eng::Rect fittedSource_;
};

}  // namespace nUI
