#pragma once
// Repeatable pseudo-random numbers and smooth value noise for textures (grain, swirls, clouds).
#include <cmath>
#include <cstdint>

namespace artgen {

inline uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
inline uint32_t Hash(int x, int y, uint32_t seed = 0) {
  return Hash(uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu);
}
// 0..1
inline float Random01(int x, int y, uint32_t seed = 0) { return float(Hash(x, y, seed) & 0xffffff) / float(0xffffff); }

// A small generator for scattering things (bokeh, stars).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next() {
    state_ = Hash(state_ + 0x9e3779b9u);
    return float(state_ & 0xffffff) / float(0xffffff);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// Smooth value noise, about 0..1, one feature per unit. `period` > 0 makes it repeat (tiles).
float ValueNoise(float x, float y, uint32_t seed = 0, int period = 0);
// Octaves of value noise, about 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed = 0, int period = 0);

}  // namespace artgen
