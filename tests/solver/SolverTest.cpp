#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <unordered_map>

#include "gameplay/rules/Board.h"
#include "levels/solver/Solver.h"

using namespace nGameplay::rules;
using nLevelSolver::SolveOptions;
using nLevelSolver::SolveResult;
using nLevelSolver::SolveStatus;

namespace {

using Arrays = std::vector<std::vector<int>>;

// Plays the solution through the shared rule and tells whether it wins.
testing::AssertionResult WinsThroughTheRule(const Arrays& record, bool hide, const std::vector<Move>& moves) {
  Board board = Board::FromTubeArrays(record, hide);
  const int refused = ReplayMoves(board, moves);
  if (refused >= 0) return testing::AssertionFailure() << "move " << refused << " refused on " << Describe(board);
  if (!IsWon(board, Census::FromTubeArrays(record))) return testing::AssertionFailure() << "not won: " << Describe(board);
  return testing::AssertionSuccess();
}

// Shortest solution length by plain breadth-first search over the shared rule, without any of
// the solver's packing, symmetry or bounds; -1 when no win is reachable.
int BreadthFirstMinimum(const Arrays& record, bool hide) {
  const Board start = Board::FromTubeArrays(record, hide);
  const Census census = Census::FromTubeArrays(record);
  std::unordered_map<std::string, int> depth{{Describe(start), 0}};
  std::deque<Board> queue{start};
  while (!queue.empty()) {
    const Board board = queue.front();
    queue.pop_front();
    const int d = depth[Describe(board)];
    if (IsWon(board, census)) return d;
    for (int from = 0; from < board.TubeCount(); ++from)
      for (int to = 0; to < board.TubeCount(); ++to) {
        Board next = board;
        if (ApplyMove(next, {from, to}) == 0) continue;
        if (depth.emplace(Describe(next), d + 1).second) queue.push_back(std::move(next));
      }
  }
  return -1;
}

SolveResult SolveRecord(const Arrays& record, bool hide = false, SolveOptions options = {}) {
  return nLevelSolver::Solve(Board::FromTubeArrays(record, hide), options);
}

TEST(Solver, HandCheckedOptima) {
  struct Case {
    const char* name;
    Arrays record;
    size_t minimum;
  };
  const std::vector<Case> cases{
      {"AlreadyWon", {{0, 1, 1, 1, 1}, {0, 0, 0}}, 0},
      {"OneMoveFromSecondOntoFirst", {{0, 1, 1, 1}, {1, 2, 2, 2}}, 1},
      // Either first move needs the empty tube, and the third move joins the colour left split.
      {"CrossedPairs", {{0, 0, 1, 2}, {0, 0, 2, 1}, {0, 0, 0, 0}}, 3},
      {"TwoColoursTwoDeep", {{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}}, 7},
      // The lone 1 keeps the only tube that holds three: it moves out before the 2s gather.
      {"ALoneBallKeepsTheOnlyLargeTube", {{0, 0}, {2}, {2, 2}, {0, 0, 1}}, 3},
  };
  for (const Case& c : cases) {
    const SolveResult result = SolveRecord(c.record);
    ASSERT_EQ(result.status, SolveStatus::Solved) << c.name;
    EXPECT_TRUE(result.optimal) << c.name;
    EXPECT_EQ(result.moves.size(), c.minimum) << c.name;
    EXPECT_EQ(result.lowerBound, static_cast<int>(c.minimum)) << c.name;
    EXPECT_TRUE(WinsThroughTheRule(c.record, false, result.moves)) << c.name;
  }
  EXPECT_EQ(SolveRecord({{0, 1, 1, 1}, {1, 2, 2, 2}}).moves, (std::vector<Move>{{1, 0}}));
}

TEST(Solver, LowerBoundCountsTheMoveThatFreesAHomeForAColour) {
  // Two groups of 2 have to move (the 1 may stay where it lies), and the 2s have no tube of
  // three left to gather in while the 1 keeps it.
  EXPECT_EQ(nLevelSolver::MovesLowerBound(Board::FromTubeArrays({{0, 0}, {2}, {2, 2}, {0, 0, 1}})), 3);
  // The 1s may stay in either of their tubes; counting the smaller one as their home leaves the
  // tube of three to the 2s, so nothing more is owed: the minimum is 3.
  EXPECT_EQ(nLevelSolver::MovesLowerBound(Board::FromTubeArrays({{0, 0, 1}, {2}, {2, 2}, {0, 1}})), 3);
}

TEST(Solver, ProvesUnsolvableBoards) {
  // The 1s lie at the bottom of both big tubes: emptying either one needs room for six balls in
  // five slots, so the search runs out of states.
  const SolveResult exhausted = SolveRecord({{1, 2, 1}, {2, 2, 1}, {0, 0}});
  EXPECT_EQ(exhausted.status, SolveStatus::Unsolvable);
  EXPECT_TRUE(exhausted.moves.empty());
  // Three balls of one colour and no tube that holds three.
  EXPECT_EQ(SolveRecord({{0, 1}, {1, 1}, {0, 0}}).status, SolveStatus::Unsolvable);
  // Two full tubes: nothing can move at all.
  EXPECT_EQ(SolveRecord({{1, 2}, {2, 1}}).status, SolveStatus::Unsolvable);
}

TEST(Solver, HiddenBallsLengthenTheSolution) {
  const Arrays record{{2, 2, 1}, {1, 1, 2}, {0, 0, 0}};
  const SolveResult open = SolveRecord(record, false);
  const SolveResult hidden = SolveRecord(record, true);
  ASSERT_EQ(open.status, SolveStatus::Solved);
  ASSERT_EQ(hidden.status, SolveStatus::Solved);
  EXPECT_EQ(open.moves.size(), 3u);
  // Each tube's top pair shows only its upper ball, so the pairs travel one ball at a time.
  EXPECT_EQ(hidden.moves.size(), 5u);
  EXPECT_TRUE(hidden.optimal);
  EXPECT_TRUE(WinsThroughTheRule(record, true, hidden.moves));
  EXPECT_FALSE(WinsThroughTheRule(record, true, open.moves));
}

TEST(Solver, NonFullTubesInHideModeStillSolve) {
  const Arrays record{{0, 2, 1, 3}, {0, 3, 2, 1}, {0, 1, 3, 2}, {0, 0, 0, 0}};
  const SolveResult result = SolveRecord(record, true);
  ASSERT_EQ(result.status, SolveStatus::Solved);
  EXPECT_TRUE(WinsThroughTheRule(record, true, result.moves));
}

// Small random boards, with mixed capacities and with hidden balls, against the plain search.
TEST(Solver, OptimaAgreeWithPlainBreadthFirstSearch) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 24; ++trial) {
    const bool hide = trial % 3 == 2;
    const bool mixed = trial % 2 == 1;
    std::vector<int> capacities = mixed ? std::vector<int>{3, 4, 3, 2, 3} : std::vector<int>{3, 3, 3, 3, 3};
    std::vector<int> balls{1, 1, 1, 2, 2, 2, 3, 3, 3};
    std::shuffle(balls.begin(), balls.end(), random);
    Arrays record;
    size_t next = 0;
    for (size_t t = 0; t < capacities.size(); ++t) {
      std::vector<int> tube(static_cast<size_t>(capacities[t]), 0);
      const int fill = t < 3 ? std::min<int>(capacities[t], static_cast<int>(balls.size() - next)) : 0;
      for (int i = 0; i < fill; ++i) tube[static_cast<size_t>(capacities[t] - 1 - i)] = balls[next++];
      record.push_back(tube);
    }
    const int minimum = BreadthFirstMinimum(record, hide);
    const SolveResult result = SolveRecord(record, hide);
    if (minimum < 0) {
      EXPECT_EQ(result.status, SolveStatus::Unsolvable) << "trial " << trial;
      continue;
    }
    ASSERT_EQ(result.status, SolveStatus::Solved) << "trial " << trial;
    EXPECT_TRUE(result.optimal) << "trial " << trial;
    EXPECT_EQ(static_cast<int>(result.moves.size()), minimum) << "trial " << trial;
    EXPECT_TRUE(WinsThroughTheRule(record, hide, result.moves)) << "trial " << trial;
  }
}

// Every state reachable from a board with its distance to the nearest win (-1: no win reachable).
std::vector<std::pair<Board, int>> DistancesToWin(const Arrays& record, bool hide) {
  const Census census = Census::FromTubeArrays(record);
  std::vector<Board> states{Board::FromTubeArrays(record, hide)};
  std::unordered_map<std::string, size_t> index{{Describe(states[0]), 0}};
  std::vector<std::vector<size_t>> predecessors(1);
  for (size_t at = 0; at < states.size(); ++at)
    for (int from = 0; from < states[at].TubeCount(); ++from)
      for (int to = 0; to < states[at].TubeCount(); ++to) {
        Board next = states[at];
        if (ApplyMove(next, {from, to}) == 0) continue;
        const auto [it, added] = index.emplace(Describe(next), states.size());
        if (added) {
          states.push_back(std::move(next));
          predecessors.emplace_back();
        }
        predecessors[it->second].push_back(at);
      }
  std::vector<int> distance(states.size(), -1);
  std::deque<size_t> queue;
  for (size_t i = 0; i < states.size(); ++i)
    if (IsWon(states[i], census)) {
      distance[i] = 0;
      queue.push_back(i);
    }
  for (; !queue.empty(); queue.pop_front())
    for (size_t before : predecessors[queue.front()])
      if (distance[before] < 0) {
        distance[before] = distance[queue.front()] + 1;
        queue.push_back(before);
      }
  std::vector<std::pair<Board, int>> result;
  for (size_t i = 0; i < states.size(); ++i) result.emplace_back(std::move(states[i]), distance[i]);
  return result;
}

// The optimal search relies on its bound never overestimating the moves left and falling by at
// most one per move. Checked on every reachable state of small boards, hidden ones included,
// where equal colours lie next to each other (hidden balls then split groups).
TEST(Solver, LowerBoundIsAdmissibleAndConsistentOnEveryReachableState) {
  const std::vector<std::pair<Arrays, bool>> boards{
      {{{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}}, true},
      {{{1, 2, 2, 1}, {2, 1, 1, 2}, {0, 0, 0, 0}}, true},
      {{{0, 1, 1, 2}, {1, 2, 2, 2}, {0, 0, 0, 1}, {0, 0, 0}}, true},
      {{{1, 1, 3}, {2, 2, 3}, {3, 1, 2}, {0, 0, 0}}, true},
      {{{1, 1, 3}, {2, 2, 3}, {3, 1, 2}, {0, 0, 0}}, false},
      {{{0, 0, 1, 1, 2}, {2, 2, 1}, {0, 1, 2}, {0, 0}}, true},
      // Mixed capacities where a colour's home is taken by a group that may stay elsewhere.
      {{{0, 3, 2, 2}, {0}, {0, 0, 1}, {3, 2}, {0, 3, 2}}, false},
      {{{0, 0, 0}, {0, 1, 2, 3}, {2}, {0, 0}, {2, 3}}, false},
      {{{2}, {0, 2, 1}, {1, 2}, {0, 0}}, false},
  };
  for (size_t b = 0; b < boards.size(); ++b) {
    const auto& [record, hide] = boards[b];
    const auto states = DistancesToWin(record, hide);
    std::unordered_map<std::string, int> bounds;
    for (const auto& [board, distance] : states) {
      const int bound = nLevelSolver::MovesLowerBound(board);
      bounds[Describe(board)] = bound;
      if (distance >= 0) {
        EXPECT_LE(bound, distance) << "board " << b << ": " << Describe(board);
      }
      if (distance == 0) {
        EXPECT_EQ(bound, 0) << "board " << b << ": " << Describe(board);
      }
    }
    for (const auto& [board, distance] : states)
      for (int from = 0; from < board.TubeCount(); ++from)
        for (int to = 0; to < board.TubeCount(); ++to) {
          Board next = board;
          if (ApplyMove(next, {from, to}) == 0) continue;
          EXPECT_LE(bounds[Describe(board)], bounds[Describe(next)] + 1)
              << "board " << b << ": " << Describe(board) << " -> " << Describe(next);
        }
    const SolveResult result = SolveRecord(record, hide);
    if (states.front().second < 0) {
      EXPECT_EQ(result.status, SolveStatus::Unsolvable) << "board " << b;
      continue;
    }
    ASSERT_EQ(result.status, SolveStatus::Solved) << "board " << b;
    EXPECT_TRUE(result.optimal) << "board " << b;
    EXPECT_EQ(static_cast<int>(result.moves.size()), states.front().second) << "board " << b;
    EXPECT_TRUE(WinsThroughTheRule(record, hide, result.moves)) << "board " << b;
  }
}

// `colours` colours of four balls each, shuffled with `seed` into `colours` full tubes of four,
// then `emptyTubes` empty ones.
Arrays ShuffledFullTubes(int colours, unsigned seed, int emptyTubes) {
  std::mt19937 random(seed);
  std::vector<int> balls;
  for (int colour = 1; colour <= colours; ++colour) balls.insert(balls.end(), 4, colour);
  std::shuffle(balls.begin(), balls.end(), random);
  Arrays record;
  for (int t = 0; t < colours; ++t) record.emplace_back(balls.begin() + t * 4, balls.begin() + t * 4 + 4);
  for (int t = 0; t < emptyTubes; ++t) record.push_back({0, 0, 0, 0});
  return record;
}

TEST(Solver, SolvesFourteenColoursOnSixteenTubes) {
  const Arrays record = ShuffledFullTubes(14, 2024, 2);
  for (const bool hide : {false, true}) {
    const SolveResult result = SolveRecord(record, hide);
    ASSERT_EQ(result.status, SolveStatus::Solved) << "hide " << hide;
    EXPECT_GE(static_cast<int>(result.moves.size()), result.lowerBound);
    EXPECT_GE(result.lowerBound, nLevelSolver::MovesLowerBound(Board::FromTubeArrays(record, hide)));
    EXPECT_TRUE(WinsThroughTheRule(record, hide, result.moves)) << "hide " << hide;
  }
}

TEST(Solver, ReportsATimeOutWhenTheBudgetEndsBeforeAnySolution) {
  const Arrays record = ShuffledFullTubes(12, 11, 1);
  SolveOptions tiny;
  tiny.maxStates = 3;
  const SolveResult result = SolveRecord(record, false, tiny);
  EXPECT_EQ(result.status, SolveStatus::TimedOut);
  EXPECT_TRUE(result.moves.empty());
}

// Runs a sliced search to its end, one state per slice; the number of slices it took.
int SolveOneStateASlice(nLevelSolver::SliceSolver& search) {
  int slices = 0;
  while (!search.Done() && slices < 1'000'000) {
    search.Step(/*seconds=*/60, /*maxExpansions=*/1);
    ++slices;
  }
  return slices;
}

// A search cut into slices of one state each reaches the answer the plain search gives, on
// small random boards (hidden ones among them) that are won, lost or already over.
TEST(SliceSolver, CarriesOnWhereEachSliceStoppedToTheWholeSearchsAnswer) {
  std::mt19937 random(31);
  int unsolvable = 0, resumed = 0;
  for (int trial = 0; trial < 30; ++trial) {
    const bool hide = trial % 3 == 1;
    std::vector<int> balls{1, 1, 1, 2, 2, 2, 3, 3, 3};
    std::shuffle(balls.begin(), balls.end(), random);
    // Two spare tubes of two, one of three, or none of three: some boards cannot be won.
    const std::vector<int> spare = trial % 4 == 0 ? std::vector<int>{2} : trial % 4 == 1 ? std::vector<int>{2, 2}
                                                                                      : std::vector<int>{3};
    Arrays record;
    for (size_t t = 0; t < 3; ++t) record.emplace_back(balls.begin() + long(3 * t), balls.begin() + long(3 * t + 3));
    for (int capacity : spare) record.emplace_back(size_t(capacity), 0);
    const bool winnable = BreadthFirstMinimum(record, hide) >= 0;
    nLevelSolver::SliceSolver search(Board::FromTubeArrays(record, hide));
    const int slices = SolveOneStateASlice(search);
    ASSERT_TRUE(search.Done()) << "trial " << trial;
    EXPECT_EQ(search.Status(), winnable ? SolveStatus::Solved : SolveStatus::Unsolvable) << "trial " << trial;
    EXPECT_EQ(search.Slices(), slices) << "trial " << trial;
    unsolvable += winnable ? 0 : 1;
    resumed += slices > 1 ? 1 : 0;
  }
  EXPECT_GT(unsolvable, 0) << "the table holds boards that cannot be won";
  EXPECT_GT(resumed, 20) << "most searches took several slices";
}

TEST(SliceSolver, AnswersBeforeAnySliceWhereNoSearchIsNeeded) {
  struct Case {
    const char* name;
    Board board;
    SolveStatus status;
  };
  const Case cases[] = {
      {"won", Board::FromTubeArrays({{1, 1}, {0, 0}}), SolveStatus::Solved},
      {"a colour with no tube to hold it", Board::FromTubeArrays({{0, 1}, {1, 1}, {0, 0}}), SolveStatus::Unsolvable},
      {"beyond the packing limits", Board::FromTubeArrays({{0, 16}, {0, 0}}), SolveStatus::Unsupported},
  };
  for (const Case& c : cases) {
    nLevelSolver::SliceSolver search(c.board);
    EXPECT_TRUE(search.Done()) << c.name;
    EXPECT_EQ(search.Status(), c.status) << c.name;
    EXPECT_TRUE(search.Step(0)) << c.name;
    EXPECT_EQ(search.Slices(), 0) << c.name;
  }
}

TEST(SliceSolver, SaysNothingOnceItsStatesRunOut) {
  const Arrays record = ShuffledFullTubes(12, 11, 1);
  nLevelSolver::SliceSolver search(Board::FromTubeArrays(record), /*maxStates=*/40);
  EXPECT_FALSE(search.Step(60, 1)) << "one state is not the end";
  SolveOneStateASlice(search);
  ASSERT_TRUE(search.Done());
  EXPECT_EQ(search.Status(), SolveStatus::TimedOut);
  EXPECT_LE(search.States(), 40u + 32u * 31u) << "at most one expansion past the budget";
}

TEST(Solver, CanonicalKeyIgnoresTubeOrderButNotCapacityOrHiddenBalls) {
  const auto key = [](const Arrays& record, bool hide = false) {
    return nLevelSolver::CanonicalKey(Board::FromTubeArrays(record, hide));
  };
  EXPECT_EQ(key({{1, 2, 2}, {0, 0, 0}, {2, 1, 1}}), key({{2, 1, 1}, {1, 2, 2}, {0, 0, 0}}));
  EXPECT_NE(key({{1, 2, 2}, {0, 0, 0}, {2, 1, 1}}), key({{1, 2, 2}, {0, 0, 0, 0}, {2, 1, 1}}));
  EXPECT_NE(key({{1, 2, 2}, {0, 0, 0}, {2, 1, 1}}), key({{1, 2, 2}, {0, 0, 0}, {2, 1, 1}}, true));
}

TEST(Solver, RefusesBoardsBeyondItsLimits) {
  Board board = Board::FromTubeArrays({{0, 16}, {0, 0}});
  EXPECT_EQ(nLevelSolver::Solve(board).status, SolveStatus::Unsupported);
}

}  // namespace
