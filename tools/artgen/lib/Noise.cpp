/*
 * Makes smooth noise by blending hashed values from the four grid corners around a point, and
 * layers finer, weaker copies of it for detail. Nothing is stored, so equal arguments give equal
 * results.
 */
#include "tools/artgen/lib/Noise.h"

namespace artgen {

float ValueNoise(float x, float y, uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto corner = [&](int ix, int iy) {
    if (period > 0) {
      // The second remainder brings negative corners into range: with period 4, -1 becomes 3.
      ix = ((ix % period) + period) % period;
      iy = ((iy % period) + period) % period;
    }
    return Random01(ix, iy, seed);
  };
  const int ix = int(fx), iy = int(fy);
  const float a = corner(ix, iy), b = corner(ix + 1, iy), c = corner(ix, iy + 1), d = corner(ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * ValueNoise(x, y, seed + uint32_t(i) * 101u, period);
    norm += amplitude;
    x *= 2;
    y *= 2;
    // The period doubles with the coordinates, so every octave repeats over the same stretch of
    // input.
    if (period > 0) period *= 2;
    amplitude *= 0.5f;
  }
  // Dividing by the summed weights keeps the range at 0..1; octaves must be at least 1, or this is
  // 0 / 0.
  return sum / norm;
}

}  // namespace artgen
