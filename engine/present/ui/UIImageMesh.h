#pragma once
// Triangles of a UI image in the element's own units (y up), with texture coordinates.
// Pure maths: the image component maps the points to the screen and draws them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Picture.h"

namespace eng {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: the side
// the sweep begins at, seen from the centre.
enum class FillOrigin { Left, Right, Bottom, Top };

struct MeshVertex {
  Vec2 position;  // own units
  Vec2 uv;        // 0..1 across the whole texture, v from the top
};

struct ImageShape {
  ImageType type = ImageType::Simple;
  // Where the picture lies in its texture (0..1, v from the top) and its size in pixels.
  Rect uvRect{0, 0, 1, 1};
  Vec2 sourcePixels{1, 1};
  SliceBorder border;          // source pixels
  float unitsPerPixel = 1;     // own units per source pixel, for borders and tiles
  bool fillCenter = true;      // sliced: draw the middle
  bool preserveAspect = false; // simple and filled: fit the picture's shape inside the rect
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;
  bool fillClockwise = true;   // radial
  bool fillSliced = false;     // filled: fill a nine-sliced picture (a bar with rounded ends)
};

// Every three vertices make one triangle.
std::vector<MeshVertex> BuildImageMesh(const ImageShape& shape, const Rect& rect);

// Most tiles a tiled image draws; beyond it the tiles grow so the count stays at this.
constexpr int kMaxImageTiles = 4096;

// Area covered by a triangle list (tests, hit checks).
float MeshArea(const std::vector<MeshVertex>& mesh);

}  // namespace eng
