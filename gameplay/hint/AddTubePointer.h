#pragma once
// The add-tube hint's pointer, drawn by code: a glossy arrow that bobs down onto a pulsing
// finger-tip ring. Its origin is the ring's centre, the point it shows; it is drawn for a view
// kViewHeight units high and scaled with the view, so it keeps its size on screen.
#include "engine/core/Engine.h"
#include "engine/present/Picture.h"

namespace nGameplay::nHint {

struct AddTubePointer {
  static constexpr float kViewHeight = 24.0f;
  static constexpr int kArrowDrawOrder = 42;
  static constexpr int kRingDrawOrder = 40;

  // A new pointer below `parent`, inactive.
  static eng::Object& Make(eng::Object& parent);
  // The arrow alone: pointing down, its pivot at the tip.
  static eng::PicturePtr ArrowPicture();
};

}  // namespace nGameplay::nHint
