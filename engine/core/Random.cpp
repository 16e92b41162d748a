#include "engine/core/Random.h"

namespace eng::Random {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Seed(uint32_t seed) { Generator().seed(seed); }

float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Generator()); }

}  // namespace eng::Random
