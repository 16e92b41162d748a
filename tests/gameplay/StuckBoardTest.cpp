// The check that tells a board that can no longer be won: what it calls stuck, when it works,
// and how the hint and the first level's pointer keep off a stuck board.
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "gameplay/hint/HintController.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "gameplay/tutorial/TutorialControllers.h"

using namespace testing_board;
using nController::StuckBoardCheck;
using Verdict = nController::StuckBoardCheck::eVerdict;

namespace {

using Arrays = std::vector<std::vector<int>>;

// Four tubes, three colours: winnable, but pouring tube 2's top onto the empty tube 3 leaves
// a board with moves and no win.
const Arrays kOneMoveFromStuck{{1, 3, 2, 3}, {3, 1, 3, 2}, {2, 1, 2, 1}, {0, 0, 0}};

class StuckBoardTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    check_ = &eng::GetWorld().CreateObject("StuckCheck").AddComponent<StuckBoardCheck>();
    verdicts_ = check_->onVerdictChange.Connect([this](Verdict v) { verdicts.push_back(v); });
    told_ = check_->onBoardStuck.Connect([this] { ++told; });
  }
  // As a level load: play stops for a frame (the check forgets the last board), then the new
  // board is built.
  void Load(const Arrays& arrays, bool hide = false) {
    controller_->IsPlaying = false;
    eng::FrameRunner::Run(1);
    controller_->ClearLevel(true);
    Build(arrays, hide);
    verdicts.clear();
    told = 0;
  }
  // Steps until the check has a verdict and no search runs; false when none came. A frame first:
  // until the board is judged again, the verdict speaks of the board before the last move.
  bool RunUntilJudged(int maxFrames = 600) {
    eng::FrameRunner::Run(1);
    return eng::FrameRunner::RunUntil([this] { return check_->Verdict() != Verdict::Unknown && !check_->IsSearching(); },
                                      maxFrames);
  }
  bool AnyBallFlying() const {
    for (auto* t : container_->AllTubes)
      if (t->IsBallMovingInside()) return true;
    return nGameplay::BallAnimateManager::Animating();
  }

  StuckBoardCheck* check_ = nullptr;
  std::vector<Verdict> verdicts;
  int told = 0;
  eng::Subscription verdicts_, told_;
};

TEST_F(StuckBoardTest, CallsStuckOnlyABoardThatCannotBeWon) {
  struct Case {
    const char* name;
    Arrays tubes;
    bool hide;
    Verdict verdict;
  };
  const Case cases[] = {
      {"no move left", {{1, 2}, {2, 1}}, false, Verdict::Stuck},
      {"moves left, no win", {{1, 2, 1}, {2, 2, 1}, {0, 0}}, false, Verdict::Stuck},
      {"a win still possible", {{0, 1, 1, 1}, {1, 2, 2, 2}}, false, Verdict::Winnable},
      {"hidden balls, a win possible", {{2, 2, 1}, {1, 1, 2}, {0, 0, 0}}, true, Verdict::Winnable},
      {"one move from stuck", kOneMoveFromStuck, false, Verdict::Winnable},
  };
  for (const Case& c : cases) {
    Load(c.tubes, c.hide);
    ASSERT_TRUE(RunUntilJudged()) << c.name;
    EXPECT_EQ(check_->Verdict(), c.verdict) << c.name;
    EXPECT_EQ(told, c.verdict == Verdict::Stuck ? 1 : 0) << c.name;
    EXPECT_EQ(verdicts.back(), c.verdict) << c.name;
  }
}

TEST_F(StuckBoardTest, ASearchThatRunsOutOfStatesSaysNothing) {
  eng::LogCapture log;
  check_->maxStates = 50;
  Arrays tubes;  // twelve colours mixed over twelve tubes and one empty tube
  for (int t = 0; t < 12; ++t) tubes.push_back({t % 12 + 1, (t + 5) % 12 + 1, (t + 7) % 12 + 1, (t + 3) % 12 + 1});
  tubes.push_back({0, 0, 0, 0});
  Load(tubes);
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return log.ContainsFragment("Stuck check: no answer"); }, 600));
  eng::FrameRunner::Run(30);
  EXPECT_FALSE(check_->IsSearching());
  EXPECT_EQ(check_->Verdict(), Verdict::Unknown);
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(log.Contains("Stuck check: no answer within 50 states"));
}

// The board is judged once its balls have landed; moves made on a stuck board are not told
// again, an undo that leaves the board stuck is.
TEST_F(StuckBoardTest, JudgesTheBoardAtRestAndTellsOncePerDeadEnd) {
  Load(kOneMoveFromStuck);
  ASSERT_TRUE(RunUntilJudged());
  ASSERT_EQ(check_->Verdict(), Verdict::Winnable);
  verdicts.clear();

  Tap(2);
  Tap(3);
  ASSERT_TRUE(AnyBallFlying());
  int flyingFrames = 0;
  while (AnyBallFlying() && flyingFrames < 600) {
    EXPECT_FALSE(check_->IsSearching()) << "frame " << flyingFrames;
    EXPECT_TRUE(verdicts.empty()) << "frame " << flyingFrames;
    eng::FrameRunner::Run(1);
    ++flyingFrames;
  }
  EXPECT_GT(flyingFrames, 5);
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_EQ(check_->Verdict(), Verdict::Stuck);
  EXPECT_EQ(told, 1);

  Tap(0);  // its top ball onto tube 2's: a move the stuck board still allows
  Tap(2);
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_EQ(check_->Verdict(), Verdict::Stuck);
  EXPECT_EQ(told, 1) << "moving on a stuck board is not told again";

  nUndoSystem::UndoManager::Undo();  // back to the first stuck board
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_EQ(check_->Verdict(), Verdict::Stuck);
  EXPECT_EQ(told, 2) << "after an undo the player is told again";

  nUndoSystem::UndoManager::Undo();
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_EQ(check_->Verdict(), Verdict::Winnable);
}

TEST_F(StuckBoardTest, AnAddedTubeIsJudgedAnew) {
  Load({{1, 2}, {2, 1}});
  ASSERT_TRUE(RunUntilJudged());
  ASSERT_EQ(check_->Verdict(), Verdict::Stuck);
  ASSERT_TRUE(container_->CanAddTube());
  controller_->IncreaseTube();  // a tube of one slot: each top ball can step aside
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_EQ(check_->Verdict(), Verdict::Winnable);
}

TEST_F(StuckBoardTest, TheRoomToAddATubeEndsWithThePool) {
  poolSize_ = 3;
  Load({{1, 2}, {2, 1}});
  EXPECT_TRUE(container_->CanAddTube()) << "one pool tube unused";
  for (int slots = 1; slots <= nGameplay::TubeContainer::kAddedTubeMaxSize; ++slots) {
    EXPECT_TRUE(container_->CanAddTube()) << slots;
    container_->AddNewPriceTube();
  }
  EXPECT_FALSE(container_->CanAddTube()) << "the added tube is full grown and no pool tube is left";
}

// After pouring tube 2's top into tube 3 the board is stuck, yet tube 0's top ball matches
// tube 2's, which has room: the hint would point there.
TEST_F(StuckBoardTest, NoMoveHintOnABoardProvenStuck) {
  auto& hints = MakeContainer().GetObject().AddComponent<nController::HintController>();
  hints.hintAddTube = &eng::GetWorld().CreateObject("HintAddTube");
  for (const bool proven : {true, false}) {
    check_->maxStates = proven ? 100'000 : 1;  // one state: the search gives up, saying nothing
    Load(kOneMoveFromStuck);
    Tap(2);
    Tap(3);
    eng::FrameRunner::RunSeconds(8);
    EXPECT_EQ(check_->IsStuck(), proven);
    EXPECT_TRUE(hints.showingHint) << proven;
    EXPECT_EQ(hints.hintBall != nullptr, !proven) << proven;
    EXPECT_EQ(hints.hintTube != nullptr, !proven) << proven;
  }
}

TEST_F(StuckBoardTest, TheFirstLevelsPointerGoesOutWhileTheBoardIsStuck) {
  auto& tutorial = eng::GetWorld().CreateObject("Tutorial").AddComponent<nController::TutorialLevel1Controller>();
  Load(kOneMoveFromStuck);
  eng::FrameRunner::Run(1);  // the tutorial starts: it follows the verdicts
  tutorial.ShowTutorial(&tube(1), &tube(0));
  ASSERT_TRUE(tutorial.tut1->ActiveSelf());
  Tap(2);
  Tap(3);
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  ASSERT_EQ(check_->Verdict(), Verdict::Stuck);
  EXPECT_FALSE(tutorial.tut1->ActiveSelf());
  EXPECT_FALSE(tutorial.tut2->ActiveSelf());

  nUndoSystem::UndoManager::Undo();
  Settle();
  ASSERT_TRUE(RunUntilJudged());
  EXPECT_TRUE(tutorial.tut1->ActiveSelf()) << "the pointer comes back with a board that can be won";
  EXPECT_FALSE(tutorial.tut2->ActiveSelf());
}

}  // namespace
