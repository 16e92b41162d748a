#pragma once
// Builds level records: deals the balls of a plan onto its tubes, keeps the boards the solver
// wins, and picks among a few candidates by the number of moves they need.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/format/LevelFormat.h"
#include "levels/solver/Solver.h"

namespace nLevelGen {

// The shape of a level before its balls are dealt.
struct LevelPlan {
  enum class Pick { Easiest, Typical, Hardest };

  std::vector<int> colourCounts;      // balls of each colour, one entry per colour
  std::vector<int> filledCapacities;  // capacity of every tube that starts with balls
  std::vector<int> emptyCapacities;   // capacity of every tube that starts empty
  bool fullTubes = true;              // every tube with balls starts full (needed with hidden balls)
  bool hide = false;                  // played with hidden balls
  bool mixTubeOrder = false;          // empty tubes stand among the others instead of at the end
  Pick pick = Pick::Typical;
  int candidates = 5;  // boards solved to choose from
  int minMoves = 1;    // a board that needs fewer moves is dealt again

  int ColourCount() const { return static_cast<int>(colourCounts.size()); }
  int TubeCount() const { return static_cast<int>(filledCapacities.size() + emptyCapacities.size()); }
};

struct GeneratedLevel {
  nDataConfig::LevelData level;  // "puzzle_id" left for the caller
  bool hide = false;
  int moves = 0;
  bool optimal = false;
  std::string key;  // canonical key of the board without hidden balls (duplicate check)
};

// The solver budget the generator uses: a state count, never a time, so that the output does
// not depend on the machine.
nLevelSolver::SolveOptions GeneratorSolveOptions();

// Tube arrays of one dealing of the plan (top ball first), with colour ids drawn from 1..14.
std::vector<std::vector<int>> DealBoard(const LevelPlan& plan, uint64_t seed);

// The chosen board of the plan, or nothing when no dealing could be won within the budget.
std::optional<GeneratedLevel> GenerateLevel(const LevelPlan& plan, uint64_t seed);

// A level of the given board: solved with the generator's budget (minimum proven when it can
// be), steps and key filled in. Also makes the fixed first level of a pool.
GeneratedLevel MakeSolvedLevel(const std::vector<std::vector<int>>& tubes, bool hide);

}  // namespace nLevelGen
