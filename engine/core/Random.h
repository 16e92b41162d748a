#pragma once
// The game's one source of chance: sound pitch and volume, the hinted tube, random picks from a
// list. It is seeded from the system unless a seed is set (the --seed flag), so a seeded run
// repeats exactly, frame for frame, natively and in the browser. Main thread only. Identifiers
// that must differ between installs (the install id) draw from the system, never from here.
#include <cstdint>
#include <random>

namespace eng::Random {

std::mt19937& Generator();
void Seed(uint32_t seed);
// A number in [lo, hi).
float Range(float lo, float hi);

}  // namespace eng::Random
