#include "tools/levelgen/lib/Curve.h"

#include <algorithm>
#include <cmath>

#include "levels/format/BoardLimits.h"
#include "tools/levelgen/lib/Random.h"

namespace nLevelGen {

namespace {

constexpr int kMaxTubes = 16;
constexpr int kMaxColours = nDataConfig::kBoardLimits.maxColourId;  // one colour per ball picture
constexpr int kRampEnd = 300;  // index where the curve reaches its full board size

// Every colour in a tube of its own capacity, all full, plus empty tubes.
void UniformFull(LevelPlan& plan, int colours, int capacity, int empties) {
  plan.colourCounts.assign(static_cast<size_t>(colours), capacity);
  plan.filledCapacities.assign(static_cast<size_t>(colours), capacity);
  plan.emptyCapacities.assign(static_cast<size_t>(empties), capacity);
  plan.fullTubes = true;
}

// Colours of 3, 4 or 5 balls, each with a full tube of that size, and two empty tubes: one as
// large as the largest colour, one of 4.
void MixedFull(LevelPlan& plan, int colours, Random& random, const std::vector<int>& sizes) {
  plan.colourCounts.clear();
  for (int c = 0; c < colours; ++c) plan.colourCounts.push_back(random.Pick(sizes));
  plan.filledCapacities = plan.colourCounts;
  const int largest = *std::max_element(plan.colourCounts.begin(), plan.colourCounts.end());
  plan.emptyCapacities = {largest, 4};
  plan.fullTubes = true;
}

// One tube more than colours, not full, and a single empty tube.
void SpareRoom(LevelPlan& plan, int colours, int capacity) {
  plan.colourCounts.assign(static_cast<size_t>(colours), capacity);
  plan.filledCapacities.assign(static_cast<size_t>(colours + 1), capacity);
  plan.emptyCapacities.assign(1, capacity);
  plan.fullTubes = false;
}

// Colour count along the ramp: 3 at the start, 14 at its end, growing a little faster early on.
int RampColours(int index) {
  const double t = std::clamp((index - 2) / double(kRampEnd - 2), 0.0, 1.0);
  return static_cast<int>(std::lround(3 + 11 * std::pow(t, 0.85)));
}

// Mostly 4; short tubes from level 13 on, tall and mixed ones from level 41 on.
int CapacityFor(int index, Random& random) {
  if (index < 12) return 4;
  const int roll = random.Below(100);
  if (index < 40) return roll < 80 ? 4 : 3;
  if (roll < 64) return 4;
  if (roll < 76) return 3;
  if (roll < 88) return 5;
  if (roll < 95) return 6;
  return 0;  // mixed
}

}  // namespace

std::vector<std::vector<int>> TutorialBoard(int variant) {
  // The only legal move is the second tube's top ball onto the first tube, which completes both.
  const int a = 1 + 2 * (variant % 7);
  const int b = a + 1;
  return {{0, a, a, a}, {a, b, b, b}};
}

LevelPlan NormalPlan(int index, bool hide, uint64_t seed) {
  Random random(seed);
  LevelPlan plan;
  plan.hide = hide;
  if (index <= 1) {  // a first real puzzle: two colours, a few moves
    UniformFull(plan, 2, 4, 1);
    plan.pick = LevelPlan::Pick::Easiest;
    plan.minMoves = 3;
    plan.candidates = 6;
    return plan;
  }

  const bool breather = index >= 10 && index % 10 == 7;
  const bool boss = index >= 10 && index % 10 == 9;
  int colours = RampColours(index);
  if (index < 5) colours = 3;  // right after the first puzzles: three colours, easy picks
  else if (index < 10) colours = std::min(colours + random.Below(2), 4);
  if (index >= 15) colours += random.Between(-1, 1);
  if (index >= kRampEnd) colours = random.Between(12, 14);
  if (breather) colours -= random.Between(3, 5);
  colours = std::clamp(colours, 3, kMaxColours);

  int capacity = CapacityFor(index, random);
  // Tall tubes with many colours make very long levels: keep them a little smaller.
  if (capacity == 5) colours = std::min(colours, 13);
  if (capacity == 6) colours = std::min(colours, 12);

  if (capacity == 0) {
    MixedFull(plan, std::min(colours, kMaxTubes - 2), random, {3, 4, 4, 5});
  } else if (!hide && index >= 20 && random.Chance(22)) {
    SpareRoom(plan, std::min(colours, kMaxTubes - 2), capacity);
  } else {
    UniformFull(plan, std::min(colours, kMaxTubes - 2), capacity, 2);
  }
  plan.pick = breather || index < 5 ? LevelPlan::Pick::Easiest
              : boss                  ? LevelPlan::Pick::Hardest
                                      : LevelPlan::Pick::Typical;
  plan.minMoves = std::max(3, plan.ColourCount());
  return plan;
}

LevelPlan SpecialPlan(int index, uint64_t seed) {
  Random random(seed);
  LevelPlan plan;
  plan.hide = false;
  plan.candidates = 4;
  const double u = std::clamp(index / 200.0, 0.0, 1.0);  // special levels grow slowly
  const int grow = static_cast<int>(std::lround(5 * u));
  switch (index % 6) {
    case 0:  // tall tubes
      UniformFull(plan, random.Between(4, 6) + grow, 6, 2);
      break;
    case 1:  // a wide board of short tubes
      UniformFull(plan, std::min(random.Between(8, 10) + grow, kMaxColours), 3, 2);
      break;
    case 2:  // every colour its own size, tubes shuffled
      MixedFull(plan, random.Between(5, 7) + grow, random, {3, 4, 5, 6});
      plan.mixTubeOrder = true;
      break;
    case 3: {  // colours of four in half-filled tall tubes
      const int colours = random.Between(5, 7) + grow;
      plan.colourCounts.assign(static_cast<size_t>(colours), 4);
      plan.filledCapacities.assign(static_cast<size_t>(colours), 6);
      plan.emptyCapacities = {6};
      plan.fullTubes = false;
      break;
    }
    case 4: {  // fives with small spare tubes
      const int colours = random.Between(5, 7) + grow;
      UniformFull(plan, colours, 5, 0);
      plan.emptyCapacities = {3, 2, 2};
      plan.mixTubeOrder = random.Chance(50);
      break;
    }
    default: {  // a staircase of capacities 2 to 6
      const int colours = random.Between(6, 8) + grow;
      plan.colourCounts.clear();
      for (int c = 0; c < colours; ++c) plan.colourCounts.push_back(2 + c % 5);
      plan.filledCapacities = plan.colourCounts;
      plan.emptyCapacities = {6, 3};
      plan.fullTubes = true;
      break;
    }
  }
  // Never more tubes than the board holds.
  while (plan.TubeCount() > kMaxTubes) {
    plan.colourCounts.pop_back();
    plan.filledCapacities.pop_back();
  }
  plan.minMoves = plan.ColourCount();
  return plan;
}

std::string PlanKind(const LevelPlan& plan) {
  if (!plan.fullTubes) return "spare";
  const auto [lo, hi] = std::minmax_element(plan.filledCapacities.begin(), plan.filledCapacities.end());
  if (*lo != *hi) return "mixed";
  return "cap" + std::to_string(*lo);
}

}  // namespace nLevelGen
