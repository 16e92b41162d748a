#pragma once
// A random source whose every output is fixed by its seed on every platform (the standard
// distributions and std::shuffle are not), so the shipped levels can be rebuilt bit for bit.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nLevelGen {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  // SplitMix64.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Uniform in [lo, hi].
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // True with probability `percent` / 100.
  bool Chance(int percent) { return Below(100) < percent; }

  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Below(static_cast<int>(i)))]);
  }

  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  uint64_t state_;
};

// Mixes several numbers into one seed.
inline uint64_t MixSeed(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0) {
  Random random(a);
  uint64_t seed = random.Next();
  for (uint64_t part : {b, c, d}) seed = Random(seed ^ (part * 0xD1B54A32D192ED03ull)).Next();
  return seed;
}

}  // namespace nLevelGen
