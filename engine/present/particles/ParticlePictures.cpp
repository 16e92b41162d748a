/*
 * Makes the white pictures particles are tinted over, and picks one or an asset for a given
 * choice. A shape formula sets each pixel's alpha; a static in each shape function keeps the
 * finished picture, so later calls share it.
 */
#include "engine/present/particles/ParticlePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/present/Texture.h"

namespace eng {
namespace {

// White pixels whose alpha a shape function gives at each pixel centre (coordinates -1..1).
PicturePtr MakeWhite(int width, int height, const char* name, const std::function<float(float, float)>& alpha) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Sampled at the pixel's centre: with 32 columns the first gives -0.96875 and the last
      // 0.96875, so shapes come out symmetric.
      const float u = (float(x) + 0.5f) / float(width) * 2 - 1;
      const float v = (float(y) + 0.5f) / float(height) * 2 - 1;
      // Red, green and blue stay at the 255 of the fill; the clamp keeps the byte from wrapping.
      rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = uint8_t(std::lround(std::clamp(alpha(u, v), 0.0f, 1.0f) * 255));
    }
  return Picture::FromTexture(Texture::FromPixels(width, height, std::move(rgba), name), float(width));
}

}  // namespace

PicturePtr ParticlePictures::SoftDot() {
  static const PicturePtr dot = MakeWhite(32, 32, "particle_dot", [](float u, float v) {
    const float r2 = u * u + v * v;
    // Halfway out r2 is 0.25 and alpha 0.5625; it reaches 0 at the rim without a visible edge.
    return r2 >= 1 ? 0.0f : (1 - r2) * (1 - r2);
  });
  return dot;
}

PicturePtr ParticlePictures::Confetti() {
  static const PicturePtr strip = MakeWhite(20, 12, "particle_confetti", [](float u, float v) {
    // Full inside, half on the outermost ring of pixels, so edges stay smooth when turned.
    const bool ring = std::fabs(u) * 10 > 9 || std::fabs(v) * 6 > 5;  // distances in pixels
    return ring ? 0.5f : 1.0f;
  });
  return strip;
}

PicturePtr ParticlePictures::Square() {
  static const PicturePtr square = MakeWhite(8, 8, "particle_square", [](float, float) { return 1.0f; });
  return square;
}

PicturePtr ParticlePictures::For(ParticlePicture picture, std::string_view resource) {
  switch (picture) {
    case ParticlePicture::Dot: return SoftDot();
    case ParticlePicture::Confetti: return Confetti();
    case ParticlePicture::Square: return Square();
    case ParticlePicture::Resource:
      if (auto loaded = Picture::Load(resource)) return loaded;
      return SoftDot();
  }
  return SoftDot();
}

}  // namespace eng
