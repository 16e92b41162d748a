#pragma once
// Uniform whole numbers from any standard random engine, drawn the same way on every standard
// library (std::uniform_int_distribution is not), so a seeded engine gives the same picks and
// shuffles in the native and the web build. std::mt19937 is the engine the helpers use.
#include <cstddef>
#include <cstdint>
#include <random>

namespace Vantor {

// Uniform in [0, count); 0 when count is 0 or 1. Unbiased: draws above the largest multiple of
// `count` the engine can reach are drawn again. `count` must not exceed the engine's range
// (2^32 for std::mt19937).
template <class Engine>
size_t UniformIndex(Engine& engine, size_t count) {
  static_assert(Engine::min() == 0, "the engine must start its range at 0");
  if (count <= 1) return 0;
  const uint64_t top = uint64_t(Engine::max());
  const uint64_t n = uint64_t(count);
  // Draws 0..limit cover a whole number of `count`-sized blocks.
  const uint64_t limit = top - (top % n + 1) % n;
  uint64_t draw = uint64_t(engine());
  while (draw > limit) draw = uint64_t(engine());
  return size_t(draw % n);
}

// The engine the helpers use when the caller brings none: one per thread, seeded from the
// system's entropy source.
inline std::mt19937& SharedRandom() {
  static thread_local std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace Vantor
