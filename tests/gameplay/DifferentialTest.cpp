// The live board against the rules: thousands of random taps (legal and not), undos and added
// tubes on random boards, hidden ones included. After every action the board settles, and its
// tubes must hold exactly what a plain rules board stepped by the same actions holds.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "gameplay/rules/Board.h"
#include "levels/solver/Solver.h"

using namespace testing_board;
using nGameplay::rules::Board;
using nGameplay::rules::Census;
using nGameplay::rules::Move;
using nUndoSystem::UndoManager;

namespace {

// What the game is expected to do, on plain data: the tap table, undo, the add-tube booster and
// the completion reveal, stepped action by action.
struct Reference {
  Board board;
  Census census;
  bool hide = false;
  int selected = -1;
  int added = -1;  // the tube the booster is growing
  struct Done {
    Move move;
    int count;
  };
  std::vector<Done> undo;

  // A ball comes to rest on `tube`: a complete tube shows all its balls, a win shows every ball.
  void Reveal(int tube) {
    if (nGameplay::rules::IsTubeComplete(board, tube, census)) nGameplay::rules::RevealAll(board, tube);
    if (Won())
      for (int t = 0; t < board.TubeCount(); ++t) nGameplay::rules::RevealAll(board, t);
  }
  void Tap(int tube) {
    if (selected < 0) {
      if (!board.tubes[size_t(tube)].balls.empty()) {
        selected = tube;
        nGameplay::rules::Lift(board, tube);
      }
    } else if (selected == tube) {
      selected = -1;
    } else if (const int count = nGameplay::rules::ApplyMove(board, {selected, tube}); count > 0) {
      undo.push_back({{selected, tube}, count});
      selected = -1;
      Reveal(tube);
    } else {
      selected = tube;
      nGameplay::rules::Lift(board, tube);
    }
  }
  void Undo() {
    if (undo.empty()) return;  // nothing to take back: the selection stays too
    selected = -1;
    const Done last = undo.back();
    undo.pop_back();
    nGameplay::rules::TakeBack(board, last.move, last.count);
    Reveal(last.move.from);
  }
  void AddTube() {
    if (added < 0 || board.tubes[size_t(added)].capacity >= 4) {
      added = -1;
      for (size_t i = 0; i < board.tubes.size(); ++i)
        if (board.tubes[i].capacity == 0) {
          added = int(i);
          break;
        }
    }
    if (added >= 0) ++board.tubes[size_t(added)].capacity;
  }
  bool Won() const { return nGameplay::rules::IsWon(board, census); }
};

// A shuffled level: `colours` colours of `capacity` balls in as many full tubes, and two empty.
std::vector<std::vector<int>> RandomLevel(std::mt19937& rng, int colours, int capacity) {
  std::vector<int> balls;
  for (int c = 1; c <= colours; ++c) balls.insert(balls.end(), size_t(capacity), c);
  std::shuffle(balls.begin(), balls.end(), rng);
  std::vector<std::vector<int>> tubes;
  for (int t = 0; t < colours; ++t)
    tubes.emplace_back(balls.begin() + t * capacity, balls.begin() + (t + 1) * capacity);
  tubes.emplace_back(size_t(capacity), 0);
  tubes.emplace_back(size_t(capacity), 0);
  return tubes;
}

class DifferentialTest : public BoardTest {
 protected:
  void Start(const std::vector<std::vector<int>>& level, bool hide) {
    controller_->ClearLevel(true);
    Build(level, hide);
    ref_ = {};
    ref_.hide = hide;
    ref_.board = Board::FromTubeArrays(level, hide);
    ref_.board.tubes.resize(container_->AllTubes.size());
    ref_.census = Census::FromTubeArrays(level);
  }
  void SettleBoard() {
    // A carry starts its flights one after another, so a ball may still be waiting its turn.
    eng::FrameRunner::RunSeconds(0.35f);
    eng::FrameRunner::RunUntil(
        [this] {
          for (nGameplay::Tube* t : container_->AllTubes)
            if (t->IsBallMovingInside()) return false;
          return !nGameplay::BallAnimateManager::Animating();
        },
        600);
    eng::FrameRunner::Run(2);
  }
  // The live tubes as the rules see them: balls bottom first with their covers, and the room an
  // active tube shows (0 for a free pool tube).
  Board LiveBoard() const {
    Board live;
    for (const nGameplay::Tube* t : container_->AllTubes) {
      nGameplay::rules::BoardTube tube;
      tube.capacity = t->GetObject().ActiveSelf() ? t->TubeSize : 0;
      tube.balls = t->StackState();
      live.tubes.push_back(std::move(tube));
    }
    return live;
  }
  void ExpectSame(const std::string& step) {
    const Board live = LiveBoard();
    ASSERT_EQ(live, ref_.board) << step << "\n live:  " << nGameplay::rules::Describe(live)
                                << "\n rules: " << nGameplay::rules::Describe(ref_.board);
    ASSERT_EQ(container_->model, ref_.board) << step << ": the board's state drifted from its tubes";
    const int selected = controller_->selectingTube ? controller_->selectingTube->TubeId : -1;
    ASSERT_EQ(selected, ref_.selected) << step;
    ASSERT_EQ(controller_->IsWin, ref_.Won()) << step;
  }

  // One action on both boards, then the live board settles and must match.
  void TapBoth(int tube) {
    container_->AllTubes[size_t(tube)]->OnTap();
    ref_.Tap(tube);
  }
  // The solver's way from where the board stands (selection dropped first), tapped move by move,
  // so that the wins are compared too.
  void SolveAndCompare(const std::string& where) {
    if (ref_.selected >= 0) {
      TapBoth(ref_.selected);
      SettleBoard();
    }
    Board active = ref_.board;
    while (!active.tubes.empty() && active.tubes.back().capacity == 0) active.tubes.pop_back();
    nLevelSolver::SolveOptions options;
    options.proveOptimal = false;
    options.maxStates = 200'000;
    const auto result = nLevelSolver::Solve(active, options);
    if (result.status != nLevelSolver::SolveStatus::Solved) return;
    for (size_t i = 0; i < result.moves.size(); ++i) {
      TapBoth(result.moves[i].from);
      eng::FrameRunner::Run(12);
      TapBoth(result.moves[i].to);
      SettleBoard();
      ASSERT_NO_FATAL_FAILURE(ExpectSame(where + ", solving move " + std::to_string(i)));
    }
    ASSERT_TRUE(ref_.Won()) << where;
  }

  Reference ref_;
};

TEST_F(DifferentialTest, RandomTapsUndosAndAddedTubesKeepTheLiveBoardOnTheRules) {
  eng::Log::SetConsoleEnabled(false);
  UndoManager::SetUndoLeft(1 << 20);
  std::mt19937 rng(20261223);
  int actions = 0, moves = 0, wins = 0, boards = 0;
  while (actions < 2500) {
    const bool hide = boards % 2 == 1;
    Start(RandomLevel(rng, 2 + boards % 4, 3 + boards % 2), hide);
    ++boards;
    ASSERT_NO_FATAL_FAILURE(ExpectSame("built"));
    const int randomSteps = boards % 2 == 0 ? 60 : 300;
    for (int step = 0; step < randomSteps && !ref_.Won(); ++step, ++actions) {
      const int roll = int(rng() % 100);
      std::string what;
      if (roll < 6) {
        UndoManager::Undo();
        ref_.Undo();
        what = "undo";
      } else if (roll < 9) {
        controller_->IncreaseTube();
        eng::FrameRunner::RunSeconds(0.6f);
        ref_.AddTube();
        what = "add tube";
      } else {
        // Mostly tubes of the level, sometimes an added or a free one.
        const int tube = int(rng() % (ref_.board.tubes.size() > 8 ? 8 : ref_.board.tubes.size()));
        const size_t before = ref_.undo.size();
        TapBoth(tube);
        moves += ref_.undo.size() > before;
        what = "tap " + std::to_string(tube);
      }
      SettleBoard();
      ASSERT_NO_FATAL_FAILURE(ExpectSame("board " + std::to_string(boards) + ", action " + std::to_string(step) +
                                         " (" + what + ")"));
    }
    if (!ref_.Won() && boards % 2 == 1) {
      ASSERT_NO_FATAL_FAILURE(SolveAndCompare("board " + std::to_string(boards)));
    }
    wins += ref_.Won();
  }
  eng::Log::SetConsoleEnabled(true);
  EXPECT_GT(moves, 200) << "the random taps made real moves";
  EXPECT_GT(wins, 3) << "boards were won, hidden ones among them";
}

}  // namespace
