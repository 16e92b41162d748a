#pragma once
// The pictures particles are drawn with: procedural white shapes (tinted per particle), or a
// picture asset by resource path.
#include <string_view>

#include "engine/present/Picture.h"
#include "engine/present/particles/ParticleSettings.h"

namespace eng {

class ParticlePictures {
 public:
  static PicturePtr SoftDot();   // a round dot fading softly to its edge
  static PicturePtr Confetti();  // a small paper strip, slightly soft edges, 5:3
  static PicturePtr Square();    // a solid square
  // The picture of a settings' choice; a resource that fails to load falls back to the dot.
  static PicturePtr For(ParticlePicture picture, std::string_view resource = {});
};

}  // namespace eng
