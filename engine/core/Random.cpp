#include "engine/core/Random.h"

namespace eng::Random {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Seed(uint32_t seed) { Generator().seed(seed); }

float Range(float lo, float hi) {
  // The top 24 bits of one draw: every float step in [0, 1) equally likely.
  const float unit = float(Generator()() >> 8) * (1.0f / 16777216.0f);
  const float value = lo + (hi - lo) * unit;
  return value < hi ? value : lo;  // rounding must not reach hi
}

}  // namespace eng::Random
