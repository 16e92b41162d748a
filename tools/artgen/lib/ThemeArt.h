#pragma once
// Theme backgrounds: full-screen pictures (gradients, glows, bokeh, stars, light rays) that stay
// calm behind the board, tiles for the repeated themes and a framed picture for the sliced one.
// Every renderer works in fractions of the picture's width, so previews come out the same at
// any size.
#include "tools/artgen/lib/Raster.h"

namespace artgen {

enum class ThemeStyle {
  Dusk,     // the classic indigo dusk with soft bokeh
  Sunset,   // warm evening sky over hills
  Ocean,    // deep water with light rays and bubbles
  Forest,   // green shade with sunlit bokeh and leaves
  Candy,    // orchid polka dots (a tile)
  Night,    // starry sky with the moon's glow
  Aurora,   // northern lights over mountains
  Royal,    // velvet in a gold frame (nine-sliced)
  Geo,      // studded diamonds in slate teal (a tile)
};

enum class ThemeFill { Screen, Tile, Frame };
ThemeFill FillOf(ThemeStyle style);

// A full-screen picture (Screen), one seamless tile (Tile) or a framed picture whose border is
// `frameBorder` pixels (Frame).
Raster RenderTheme(ThemeStyle style, int width, int height, int frameBorder = 0);

}  // namespace artgen
