/*
 * Turns a plan into a board with a known solution. GenerateLevel deals boards from seeds derived
 * from its own, drops those with a finished tube, solves the rest quickly and picks one by move
 * count. MakeSolvedLevel then solves the pick again with the full proof. All randomness comes from
 * the seed and the solver is limited by states, so equal input gives equal levels. The order of
 * the random draws is part of the result: adding or moving one changes the boards.
 */
#include "tools/levelgen/lib/Generator.h"

#include <algorithm>
#include <numeric>

#include "gameplay/rules/Board.h"
#include "levels/format/BoardLimits.h"
#include "tools/levelgen/lib/Random.h"

namespace nLevelGen {

using nGameplay::rules::Board;
using nGameplay::rules::Census;
using nLevelSolver::SolveResult;
using nLevelSolver::SolveStatus;

namespace {

// Every colour id the ball skins have a picture for.
constexpr int kColourIds = nDataConfig::kBoardLimits.maxColourId;

// How many balls each tube with balls starts with.
std::vector<int> FillSizes(const LevelPlan& plan, int balls, Random& random) {
  std::vector<int> sizes(plan.filledCapacities.size(), 0);
  if (plan.fullTubes) {
    // Fills tubes in order, so only the last ones can fall short: 10 balls on capacities 4, 4, 4
    // give 4, 4, 2.
    for (size_t t = 0; t < sizes.size() && balls > 0; ++t) {
      sizes[t] = std::min(plan.filledCapacities[t], balls);
      balls -= sizes[t];
    }
    return sizes;
  }
  // Spare room: every tube gets a ball, the rest land one by one in tubes that still have room.
  for (size_t t = 0; t < sizes.size() && balls > 0; ++t, --balls) sizes[t] = 1;
  while (balls > 0) {
    std::vector<size_t> open;
    for (size_t t = 0; t < sizes.size(); ++t)
      if (sizes[t] < plan.filledCapacities[t]) open.push_back(t);
    // No room is left although balls remain. Pick must not see an empty list, since it takes a
    // remainder by the list's size.
    if (open.empty()) break;
    ++sizes[random.Pick(open)];
    --balls;
  }
  return sizes;
}

// The census supplies the ball counts of the whole board, which IsComplete needs to judge one
// tube. Empty tubes are passed over.
bool HasCompleteTube(const std::vector<std::vector<int>>& tubes) {
  const Board board = Board::FromTubeArrays(tubes);
  const Census census = board.MakeCensus();
  return std::any_of(board.tubes.begin(), board.tubes.end(), [&census](const auto& tube) {
    return !tube.balls.empty() && nGameplay::rules::IsComplete(tube.balls, census);
  });
}

GeneratedLevel MakeLevel(const std::vector<std::vector<int>>& tubes, bool hide, const SolveResult& result) {
  GeneratedLevel generated;
  generated.level.tubes = tubes;
  for (const auto& move : result.moves) generated.level.steps.push_back({move.from, move.to});
  generated.hide = hide;
  generated.moves = static_cast<int>(result.moves.size());
  generated.optimal = result.optimal;
  // The key is taken from the open board even when `hide` is set, so a hidden and an open level
  // with the same balls count as duplicates.
  generated.key = nLevelSolver::CanonicalKey(Board::FromTubeArrays(tubes));
  return generated;
}

}  // namespace

nLevelSolver::SolveOptions GeneratorSolveOptions() {
  nLevelSolver::SolveOptions options;
  options.maxStates = 300'000;
  options.maxSeconds = 0;
  return options;
}

std::vector<std::vector<int>> DealBoard(const LevelPlan& plan, uint64_t seed) {
  Random random(seed);
  std::vector<int> ids(kColourIds);
  std::iota(ids.begin(), ids.end(), 1);
  random.Shuffle(ids);
  std::vector<int> balls;
  // A plan with more colours than ids wraps round and uses an id again for a later colour.
  for (size_t c = 0; c < plan.colourCounts.size(); ++c) balls.insert(balls.end(), static_cast<size_t>(plan.colourCounts[c]), ids[c % ids.size()]);
  random.Shuffle(balls);

  const std::vector<int> sizes = FillSizes(plan, static_cast<int>(balls.size()), random);
  std::vector<std::vector<int>> tubes;
  size_t next = 0;
  for (size_t t = 0; t < sizes.size(); ++t) {
    const int capacity = plan.filledCapacities[t];
    // Zero marks a free place. With capacity 4 and three balls, indices 3, 2 and 1 are filled and
    // index 0, the top, stays 0.
    std::vector<int> tube(static_cast<size_t>(capacity), 0);
    // Top ball first: the bottom ball sits at the end of the array.
    for (int i = 0; i < sizes[t]; ++i) tube[static_cast<size_t>(capacity - 1 - i)] = balls[next++];
    tubes.push_back(std::move(tube));
  }
  for (int capacity : plan.emptyCapacities) tubes.emplace_back(static_cast<size_t>(capacity), 0);
  if (plan.mixTubeOrder) random.Shuffle(tubes);
  return tubes;
}

std::optional<GeneratedLevel> GenerateLevel(const LevelPlan& plan, uint64_t seed) {
  // Candidates are compared by the first solution found (close to the minimum on these boards);
  // only the chosen one gets the proof of its minimum.
  nLevelSolver::SolveOptions options = GeneratorSolveOptions();
  options.proveOptimal = false;
  std::vector<GeneratedLevel> solved;
  // Bounds the work when few dealings qualify: 5 candidates allow at most 40 dealings.
  const int attempts = plan.candidates * 8;
  for (int attempt = 0; attempt < attempts && static_cast<int>(solved.size()) < plan.candidates; ++attempt) {
    const auto tubes = DealBoard(plan, MixSeed(seed, static_cast<uint64_t>(attempt)));
    if (HasCompleteTube(tubes)) continue;
    const SolveResult result = nLevelSolver::Solve(Board::FromTubeArrays(tubes, plan.hide), options);
    if (result.status != SolveStatus::Solved || static_cast<int>(result.moves.size()) < plan.minMoves) continue;
    solved.push_back(MakeLevel(tubes, plan.hide, result));
  }
  if (solved.empty()) return std::nullopt;
  // A stable sort keeps boards with equal move counts in dealing order, so the pick is fixed.
  // Typical takes index size / 2: the third of five, or the third of four.
  std::stable_sort(solved.begin(), solved.end(), [](const auto& a, const auto& b) { return a.moves < b.moves; });
  const GeneratedLevel& chosen = plan.pick == LevelPlan::Pick::Easiest   ? solved.front()
                                 : plan.pick == LevelPlan::Pick::Hardest ? solved.back()
                                                                         : solved[solved.size() / 2];
  return MakeSolvedLevel(chosen.level.tubes, plan.hide);
}

// The solver's status is not looked at, so the board must be known to be winnable: GenerateLevel
// passes one it has just solved, the pools pass the tutorial.
GeneratedLevel MakeSolvedLevel(const std::vector<std::vector<int>>& tubes, bool hide) {
  const SolveResult result = nLevelSolver::Solve(Board::FromTubeArrays(tubes, hide), GeneratorSolveOptions());
  return MakeLevel(tubes, hide, result);
}

}  // namespace nLevelGen
