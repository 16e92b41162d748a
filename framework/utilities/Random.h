#pragma once
// Uniform whole numbers from any standard random engine, drawn the same way on every standard
// library (std::uniform_int_distribution is not), so a seeded engine gives the same picks and
// shuffles in the native and the web build. std::mt19937 is the engine the helpers use.
#include <cstddef>
#include <cstdint>
#include <random>

#include "engine/core/Random.h"

namespace Vantor {

// The unbiased index draw of the engine (engine/core/Random.h), which draws the same on
// every standard library.
using eng::Random::UniformIndex;

// The engine the helpers use when the caller brings none: one per thread, seeded from the
// system's entropy source.
inline std::mt19937& SharedRandom() {
  static thread_local std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace Vantor
