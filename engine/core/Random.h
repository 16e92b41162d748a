#pragma once
// The game's one source of chance: sound pitch and volume, the hinted tube, random picks from a
// list. It is seeded from the system unless a seed is set (the --seed flag). Every draw here
// uses only the generator's own output, which the standard fixes bit for bit (the standard
// distributions and std::shuffle are not the same in every library), so a seeded run repeats
// exactly, natively and in the browser. Main thread only. Identifiers that must differ between
// installs (the install id) draw from the system, never from here.
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace eng::Random {

std::mt19937& Generator();
void Seed(uint32_t seed);
// A number in [lo, hi).
float Range(float lo, float hi);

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

// Every order of `items` equally likely (Fisher-Yates), drawn from `engine`.
template <class T, class Engine>
void Shuffle(std::vector<T>& items, Engine& engine) {
  using std::swap;
  for (size_t i = items.size(); i-- > 1;) swap(items[i], items[UniformIndex(engine, i + 1)]);
}

template <class T>
void Shuffle(std::vector<T>& items) {
  Shuffle(items, Generator());
}

}  // namespace eng::Random
