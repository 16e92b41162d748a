/*
 * Builds levels from records of colours and checks how the container fills, hides, adds, clears
 * and judges its tubes. BuildLevel passes the counts, the sizes and the hide flag before it starts
 * the filling, then steps frames until the callback reports the level as built. AddTubeTest does
 * the same with a pool of four tubes, which leaves two free for growing. The last test gives no
 * record: with captureBuild set, waking the container is enough to create its tubes.
 */
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/grid/TubeGrid2.h"

using namespace testing_board;
using nGameplay::Tube;
using nGameplay::TubeContainer;

namespace {

class TubeContainerTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    MakeContainer();
  }
  // Sizes and fills like a level load; answers when the level counted as built.
  bool BuildLevel(const std::vector<std::vector<int>>& arrays, bool hide) {
    controller_->SetBallCounts(arrays);
    container_->SetUpTubeSize(arrays);
    container_->isHideLevel = hide;
    // Cleared on every call, so that a second level built in the same test waits for its own
    // callback.
    built_ = false;
    container_->StartCreateBall(arrays, [this] {
      built_ = true;
      // Taken inside the callback: frames run later could finish the filling and hide a call that
      // came too early.
      filledWhenBuilt_ = !container_->IsFilling();
    });
    return eng::FrameRunner::RunUntil([this] { return built_; }, 600);
  }
  // balls is stored bottom first, records top first, hence the reverse walk. {0, 0, 3, 1} becomes
  // balls 1, 3 and returns 3, 1; free slots leave no entry.
  std::vector<int> TopFirst(const Tube& t) {
    std::vector<int> ids;
    for (auto it = t.balls.rbegin(); it != t.balls.rend(); ++it) ids.push_back((*it)->BallId);
    return ids;
  }
  std::vector<bool> HiddenTopFirst(const Tube& t) {
    std::vector<bool> hidden;
    for (auto it = t.balls.rbegin(); it != t.balls.rend(); ++it) hidden.push_back((*it)->IssHideBall);
    return hidden;
  }
  int ActiveTubes() {
    int n = 0;
    for (Tube* t : container_->AllTubes) n += t->GetObject().ActiveSelf();
    return n;
  }

  bool built_ = false;
  bool filledWhenBuilt_ = false;
};

TEST_F(TubeContainerTest, FillsTubesFromTheRecordBottomUp) {
  eng::LogCapture log;
  ASSERT_TRUE(BuildLevel({{0, 0, 3, 1}, {0, 0, 0, 0}}, false));
  const Tube& first = *container_->AllTubes[0];
  EXPECT_EQ(first.TubeSize, 4);
  EXPECT_EQ(TopFirst(first), (std::vector<int>{3, 1}));
  EXPECT_EQ(first.balls.front()->BallId, 1) << "1 at the bottom";
  EXPECT_TRUE(container_->AllTubes[1]->balls.empty());
  EXPECT_EQ(container_->AllTubes[1]->TubeSize, 4);
  EXPECT_EQ(log.Count("Create Ball Done"), 1u);
  EXPECT_TRUE(filledWhenBuilt_) << "every tube has its balls when the level counts as built";
  EXPECT_NEAR(first.balls[1]->GetTransform().Position().y - first.GetTransform().Position().y, 1.2f, 1e-4);
}

TEST_F(TubeContainerTest, HideModeShowsOnlyTheTopOfFullTubes) {
  ASSERT_TRUE(BuildLevel({{2, 1, 2, 1}, {0, 0, 3, 1}}, true));
  // Tube 0 fills all four slots and shows its top; tube 1 has two free, so even its top stays
  // hidden.
  EXPECT_EQ(HiddenTopFirst(*container_->AllTubes[0]), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(HiddenTopFirst(*container_->AllTubes[1]), (std::vector<bool>{true, true}));
  EXPECT_EQ(container_->AllTubes[1]->GetPeekBallId(), 3) << "a hidden top still reports its colour";
  container_->ShowAllBallIfHide();
  EXPECT_EQ(HiddenTopFirst(*container_->AllTubes[1]), (std::vector<bool>{false, false}));
}

TEST_F(TubeContainerTest, BuiltOnlyWhenTheLastTubeHasFilled) {
  // The relay tube (first of the greatest capacity) fills quickly; the last tube holds more balls.
  ASSERT_TRUE(BuildLevel({{0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1}}, false));
  // Both capacities are 6, so tube 0 is the relay, with one ball against five. A level reported at
  // its end would still find tube 1 filling.
  EXPECT_TRUE(filledWhenBuilt_);
  EXPECT_EQ(container_->AllTubes[1]->balls.size(), 5u);
}

class AddTubeTest : public TubeContainerTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, because that is where the container is made.
    poolSize_ = 4;
    TubeContainerTest::SetUp();
  }
};

TEST_F(AddTubeTest, GrowsTheFreeTubesOneSlotAtATimeThenStops) {
  ASSERT_TRUE(BuildLevel({{0, 1}, {0, 1}}, false));  // two free tubes left in a pool of four
  std::vector<std::pair<int, int>> sizes;             // capacities of the two free tubes after each use
  for (int use = 0; use < 10; ++use) {
    container_->AddNewPriceTube();
    sizes.emplace_back(container_->AllTubes[2]->GetObject().ActiveSelf() ? container_->AllTubes[2]->TubeSize : -1,
                       container_->AllTubes[3]->GetObject().ActiveSelf() ? container_->AllTubes[3]->TubeSize : -1);
  }
  // -1 is a tube still inactive. Uses 1 to 4 grow tube 2 to four slots, although the level's own
  // tubes have two; uses 5 to 8 do the same for tube 3, and the last two change nothing.
  const std::vector<std::pair<int, int>> expected = {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {4, 1},
                                                     {4, 2},  {4, 3},  {4, 4},  {4, 4},  {4, 4}};
  EXPECT_EQ(sizes, expected);
}

TEST_F(AddTubeTest, ReplayKeepsAGrownTubeAndANewLevelDropsIt) {
  ASSERT_TRUE(BuildLevel({{0, 1}, {0, 1}}, false));
  container_->AddNewPriceTube();
  container_->AddNewPriceTube();
  container_->Clear(false);  // replay
  // The grown tube must survive without this pointer: two level tubes and the added one make the
  // three expected below.
  container_->currentTubeAdded = nullptr;
  ASSERT_TRUE(BuildLevel({{0, 1}, {0, 1}}, false));
  EXPECT_EQ(ActiveTubes(), 3);
  EXPECT_EQ(container_->AllTubes[2]->TubeSize, 2);
  EXPECT_TRUE(container_->AllTubes[2]->balls.empty());
  container_->Clear(true);  // a new level
  ASSERT_TRUE(BuildLevel({{0, 1}, {0, 1}}, false));
  EXPECT_EQ(ActiveTubes(), 2);
}

TEST_F(TubeContainerTest, WinTestCoversEveryTubeOfThePool) {
  // Each tube holds a single colour, yet the three 1s are split over two tubes, so this is no win.
  ASSERT_TRUE(BuildLevel({{0, 0, 1}, {0, 1, 1}}, false));
  EXPECT_FALSE(container_->CheckWin());
  container_->Clear(true);
  ASSERT_TRUE(BuildLevel({{1, 1, 1}, {0, 0, 0}}, false));
  EXPECT_TRUE(container_->CheckWin()) << "empty and inactive tubes never block a win";
  auto bounds = container_->GetTubesBounds();
  ASSERT_TRUE(bounds);
  EXPECT_GT(bounds->Size().y, 3.5f);
}

}  // namespace

namespace {

TEST_F(BoardTest, TheCaptureBuildLaysOutAFixedGridOfFullTubes) {
  eng::LogCapture log;
  auto& object = eng::GetWorld().CreateObject("CaptureContainer");
  auto& grid = object.AddComponent<nGrid::TubeGrid2>();
  grid.spacingWidth = 2.5f;
  object.SetActive(false);  // configure before it wakes
  auto& container = object.AddComponent<TubeContainer>();
  container.captureBuild = true;
  object.SetActive(true);
  ASSERT_EQ(container.AllTubes.size(), 16u);
  for (auto* tube : container.AllTubes) EXPECT_EQ(tube->TubeSize, 4);
  eng::FrameRunner::RunSeconds(0.3f);
  const float rowSpacing = container.AllTubes[0]->tubeRenderer->Size().y + 2;
  // Index 5 is one column right and one row up, as 5 = 1 * 4 + 1 in a grid of four columns; a row
  // is a tube's height plus 2.
  EXPECT_NEAR(container.AllTubes[5]->GetTransform().LocalPosition().x, 2.5f, 1e-4);
  EXPECT_NEAR(container.AllTubes[5]->GetTransform().LocalPosition().y, rowSpacing, 1e-4);
  EXPECT_TRUE(log.Contains("Trigger Animate Tube Size Done"));
}

}  // namespace
