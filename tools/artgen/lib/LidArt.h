#pragma once
// Lid pictures: the cap that closes a completed tube, seen from the front, a little wider than
// the tube (the game draws it at 1.05 × the tube's width and 0.35 units high).
#include "tools/artgen/lib/Raster.h"

namespace artgen {

enum class LidStyle {
  Cork,    // a cork stopper
  Red,     // glossy red plastic with grip ridges
  Silver,  // brushed metal
  Gold,    // polished gold with ridges
  Glass,   // a glass stopper with a knob
  Wood,    // turned wood
  Rubber,  // soft teal rubber
};

Raster RenderLid(LidStyle style, int width, int height);

}  // namespace artgen
