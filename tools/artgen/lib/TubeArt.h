#pragma once
// Tube pictures: a glass tube open at the top with a round bottom, standing on its bottom
// centre. The picture is drawn in three bands so that the game can stretch it to any capacity:
// the bottom band (round bottom, base decorations), the middle band, which looks the same on
// every row and is what stretches (Sliced) or repeats (Tiled), and the top band (lip, neck).
#include "tools/artgen/lib/Raster.h"

namespace artgen {

enum class TubeStyle {
  Clear,    // clear glass, the classic look
  Frost,    // frosted blue glass
  Lab,      // a slim laboratory tube with graduation marks (drawn Tiled: one mark per ball)
  Gold,     // clear glass with a gold lip and a gold base cup
  Crystal,  // violet crystal with faceted sides
  Flask,    // green glass with a tall flared neck (the taller picture rule)
  Neon,     // smoky glass outlined in neon light
};

struct TubeBands {
  float bottom = 1.05f;  // world units
  float middle = 0.25f;  // one row of the stretched (or repeated) band
  float top = 0.45f;
};

// The bands a style is drawn with; `creative` for the taller picture rule.
TubeBands BandsOf(TubeStyle style, bool creative);

// The picture at a width and height in world units and `pixelsPerUnit`. The middle band of a
// picture made with height bottom + middle + top is the one to slice or tile.
Raster RenderTube(TubeStyle style, float width, float height, float pixelsPerUnit, const TubeBands& bands);

// Where the centre of the lowest ball sits above the tube picture's bottom, in world units.
constexpr float kFirstBallHeight = 0.6f;

}  // namespace artgen
