#pragma once
// The difficulty curve: what the level at a given position of a pool looks like.
#include <cstdint>
#include <string>

#include "tools/levelgen/lib/Generator.h"

namespace nLevelGen {

// Normal levels. Index 0 (the tutorial) is a fixed board, see TutorialBoard. Index 1 takes a
// few moves with two colours; from there colours, tubes and moves grow until about index 300,
// where boards reach 12 to 14 colours; every tenth level is an easier breather. Capacities are
// mostly 4, with some 3, 5, 6 and mixed boards; one or two tubes start empty. Levels played
// with hidden balls keep every tube full or empty.
LevelPlan NormalPlan(int index, bool hide, uint64_t seed);

// Special levels: larger capacities, more tubes, unusual capacity mixes; never hidden balls.
LevelPlan SpecialPlan(int index, uint64_t seed);

// Level 1 of a normal pool: won by the one move from the second tube onto the first (the
// tutorial points there). `variant` picks the colours so that the pools differ.
std::vector<std::vector<int>> TutorialBoard(int variant);

// A short name of the plan's layout for reports ("cap4", "mixed", "spare", ...).
std::string PlanKind(const LevelPlan& plan);

}  // namespace nLevelGen
