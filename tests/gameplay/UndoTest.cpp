/*
 * Plays moves through taps, takes them back with UndoManager and checks the board, the stock of
 * undos and the selection. Move gives the balls time to land before the next step. An undo needs
 * both a recorded move and a stock above zero, and takes back a whole move however many balls it
 * carried.
 */
#include "BoardFixture.h"
#include "engine/core/Log.h"

using namespace testing_board;
using nUndoSystem::UndoManager;

namespace {

class UndoTest : public BoardTest {
 protected:
  void Move(size_t from, size_t to) {
    Tap(from);
    // These 12 frames let the lift end, so that the second tap starts from a raised ball.
    eng::FrameRunner::Run(12);
    Tap(to);
    Settle(1.0f);
  }
};

TEST_F(UndoTest, EmptyStackOrStockChangesNothing) {
  eng::LogCapture log;
  Build({{0, 1}, {0, 0}});
  UndoManager::Undo();
  EXPECT_TRUE(log.Contains("Stack Empty"));
  EXPECT_EQ(UndoManager::UndoLeft(), 5) << "the stock is not spent";

  Move(0, 1);
  // The move just made is on the stack, so only the empty stock can stop this undo.
  UndoManager::SetUndoLeft(0);
  UndoManager::Undo();
  EXPECT_TRUE(log.Contains("Undo Left =0"));
  EXPECT_EQ(Ids(1), (std::vector<int>{0, 1}));

  UndoManager::SetUndoLeft(-1);  // a damaged store must not give endless undos
  UndoManager::Undo();
  EXPECT_EQ(log.Count("Undo Left =0"), 2u);
  EXPECT_EQ(Ids(1), (std::vector<int>{0, 1}));
}

TEST_F(UndoTest, ThreeBallsComeBackInOneUndoAndTwoUndosRunInReverse) {
  Build({{2, 2, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}});
  Move(0, 1);  // three 2s into tube 1
  Move(0, 2);  // the 1 onto tube 2
  int notified = 0;
  UndoManager::onUndoCountChange.Subscribe([&] { ++notified; });
  UndoManager::Undo();
  Settle(1.0f);
  EXPECT_EQ(Ids(0), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(Ids(2), (std::vector<int>{0, 0, 0, 1}));
  UndoManager::Undo();
  Settle(1.0f);
  EXPECT_EQ(Ids(0), (std::vector<int>{2, 2, 2, 1}));
  EXPECT_EQ(Ids(1), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(UndoManager::UndoLeft(), 3);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(controller_->UndoCount, 2);
}

TEST_F(UndoTest, RevealedBallsStayRevealedAfterTheUndo) {
  Build({{1, 2, 3}, {0, 0, 0}}, /*hide=*/true);
  // Indexes run from the bottom: balls[2] is the 1 on top.
  EXPECT_FALSE(tube(0).balls[2]->IssHideBall);
  EXPECT_TRUE(tube(0).balls[1]->IssHideBall);
  Move(0, 1);
  EXPECT_FALSE(tube(0).balls[1]->IssHideBall) << "the new top shows at once";
  UndoManager::Undo();
  Settle(1.0f);
  ASSERT_EQ(tube(0).balls.size(), 3u);
  EXPECT_FALSE(tube(0).balls[1]->IssHideBall);
  EXPECT_TRUE(tube(0).balls[0]->IssHideBall);
}

TEST_F(UndoTest, UndoPutsALiftedBallBackFirst) {
  Build({{0, 1}, {0, 0}, {0, 2}, {0, 2}});  // the 2s apart: the move does not win the level
  Move(0, 1);
  Tap(2);
  eng::FrameRunner::Run(12);
  ASSERT_EQ(controller_->selectingTube, &tube(2));
  // The last recorded move is 0 to 1; the lift on tube 2 is no move, so the undo lowers that ball
  // and still returns the 1 to tube 0.
  UndoManager::Undo();
  Settle(1.0f);
  EXPECT_EQ(controller_->selectingTube, nullptr);
  EXPECT_NEAR(tube(2).GetPeekBall()->GetTransform().LocalPosition().y, 0, 1e-4);
  EXPECT_EQ(Ids(0), (std::vector<int>{0, 1}));
}

}  // namespace
