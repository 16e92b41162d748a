#pragma once
// The board's own pictures, drawn by code on the engine's pixel canvas: the default ball and
// tube looks, used where no skin picture is shipped (and by the demo scene and benchmarks).
#include "engine/core/Math.h"
#include "engine/present/Picture.h"

namespace nContent {

class BoardPictures {
 public:
  // A glossy ball: lit from the upper left with soft shading towards the rim, a darker edge
  // and a bright highlight.
  static eng::PicturePtr ShadedBall(int diameter, eng::Color color, float pixelsPerUnit);
  // A glass tube open at the top with a round bottom: a faint body, bright edges, a shine
  // down the left side and a lip at the top. Its nine-slice border keeps the lip and the round
  // bottom, so Sliced drawing makes it any height. Pivot at the bottom centre.
  static eng::PicturePtr GlassTube(int width, int height, float pixelsPerUnit, eng::Color tint = eng::Color::White());
};

}  // namespace nContent
