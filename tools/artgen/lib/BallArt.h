#pragma once
// Ball pictures: a shaded sphere seen from the front, lit from the upper left, with an
// anti-aliased edge, a deeper rim, light bounced up from below, a glossy reflection and a
// specular highlight. Styles change the material and the pattern on it.
#include "tools/artgen/lib/Raster.h"

namespace artgen {

enum class BallStyle {
  Glossy,    // lacquered plastic, the classic look
  Satin,     // soft pastel finish, broad sheen
  Symbol,    // glossy, each colour marked with its own symbol
  Gem,       // a round brilliant cut, facets and sparkles
  Billiard,  // glossy with a white disc and the colour's number
  Neon,      // dark glass with a glowing ring of the colour
  Marble,    // glass marble with a swirled ribbon inside
  Candy,     // peppermint swirl
  Planet,    // banded gas giant with an atmosphere rim
};

// The picture of colour id `id` (1..14) in `color`, `size` × `size` pixels.
Raster RenderBall(BallStyle style, Col color, int id, int size);
// Renders the texts the balls carry (numbers, the question mark) ahead of drawing: fonts may be
// used from one thread only, the finished masks from any.
void PrepareGlyphs();
// The cover of hidden balls in the finish of the style: a grey striped ball with a large
// question mark, unlike any colour.
Raster RenderCover(BallStyle style, int size);

}  // namespace artgen
