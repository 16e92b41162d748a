/*
 * Checks how tubes below a board are spread over one or two rows, slid there and reported as
 * arrived. A TubeGrid test builds the tubes and then the grid, runs a frame to start the layout
 * and runs on until the 0.2 second slide is over. IsAnimating, completedLineCount and the done
 * event tell whether a slide is running, how many rows have arrived and when the layout is
 * complete. The tests at the end cover TubeGrid2, which waits, places its cells in one jump and
 * signals through a different event.
 */
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "engine/core/Log.h"
#include "gameplay/grid/TubeGrid.h"
#include "gameplay/grid/TubeGrid2.h"

using namespace testing_layout;
using nGrid::TubeGrid;

namespace {

constexpr float kSpacing = 1.7f;  // the default tube skin (width 1.47) gives the minimum spacing
// Off zero on all three axes, so a row laid out around the world's origin or at the wrong depth
// fails.
const eng::Vec3 kBoardAt{1, -2, 3};

std::vector<int> Repeat(int count, int capacity) { return std::vector<int>(size_t(count), capacity); }

class TubeGridTest : public LayoutTest {
 protected:
  TubeGrid& MakeGrid(const std::vector<int>& capacities) {
    // The grid is added after the tubes, so they are already children of the board when it starts.
    grid = &MakeBoard(capacities, kBoardAt).AddComponent<TubeGrid>();
    return *grid;
  }
  // Where tube i of a centred row of `count` tubes stands, `below` units under the board.
  static eng::Vec3 Expected(int i, int count, float factor, float below = 0) {
    // The offset counts steps from the middle of the row. Tube 0 of 5 at factor 1.4 stands at 1 +
    // 1.7 x 1.4 x (0 - 2) = -3.76, and tube 2 stands at the board's own x of 1.
    return {kBoardAt.x + kSpacing * factor * (float(i) - float(count - 1) / 2), kBoardAt.y - below, kBoardAt.z};
  }
  void ExpectAt(size_t tube, eng::Vec3 expected) {
    const eng::Vec3 at = At(tube);
    EXPECT_NEAR(at.x, expected.x, 1e-4f) << "tube " << tube;
    EXPECT_NEAR(at.y, expected.y, 1e-4f) << "tube " << tube;
    EXPECT_NEAR(at.z, expected.z, 1e-4f) << "tube " << tube;
  }

  TubeGrid* grid = nullptr;
};

// The spacing is the width plus 0.2 but not less than 1.7: a width of 1.47 would give 1.67 and is
// raised, while 1.8 gives 2.0.
TEST(TubeGridRules, SpacingFollowsTheTubeWidthWithAMinimum) {
  struct Case {
    float width, spacing;
  };
  for (const Case c : {Case{1.3f, 1.7f}, Case{1.47f, 1.7f}, Case{1.5f, 1.7f}, Case{1.8f, 2.0f}, Case{2.4f, 2.6f}}) {
    SCOPED_TRACE(c.width);
    EXPECT_FLOAT_EQ(TubeGrid::SpacingFor(c.width), c.spacing);
  }
}

struct LayoutCase {
  std::string name;
  std::vector<int> capacities;
  int firstRow;        // tubes in the first row; all of them for a single row
  float firstFactor;   // row distance / spacing
  float secondFactor;  // the same for the second row
  float rowGap;        // how far the second row stands below the first
};

// The factors follow 7 / count, held between 1 and 1.5: 5 tubes give 1.4, 2 would give 3.5 and get
// 1.5, 8 would give 0.875 and get 1. The row gap is 3 plus the largest capacity in the second row.
// In the tie case that row holds 7, 7, 3, 3, so the gap is 3 + 7 = 10.
TEST_F(TubeGridTest, RowsAndDistancesForEachBoard) {
  const std::vector<LayoutCase> cases = {
      {"5 tubes: one row, wider", Repeat(5, 4), 5, 1.4f, 0, 0},
      {"7 tubes: one full row", Repeat(7, 4), 7, 1.0f, 0, 0},
      {"2 tubes: widest row", Repeat(2, 4), 2, 1.5f, 0, 0},
      {"9 tubes of 4: 5 + 4, 3 + 4 below", Repeat(9, 4), 5, 1.4f, 1.5f, 7},
      {"8 tubes, five tall: 5 + 3, 3 + 1 below", {6, 6, 6, 6, 6, 1, 1, 1}, 5, 1.4f, 1.5f, 4},
      {"tie between 5 and 7 keeps 5", {7, 7, 7, 7, 7, 7, 7, 3, 3}, 5, 1.4f, 1.5f, 10},
      {"15 tubes: halves, 8 + 7", Repeat(15, 4), 8, 1.0f, 1.0f, 7},
      {"16 tubes: halves, 8 + 8", Repeat(16, 4), 8, 1.0f, 1.0f, 7},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens a fresh world for this case. The pointers in tubes belong to the previous world and
    // MakeBoard appends to the list, so without the clear below At would read tubes that are gone.
    SetUp();
    tubes.clear();
    MakeGrid(c.capacities);
    const int n = int(c.capacities.size());
    const bool twoRows = c.firstRow < n;
    if (twoRows) {
      EXPECT_EQ(TubeGrid::FirstRowCount(c.capacities), c.firstRow);
    }

    eng::FrameRunner::Run(1);
    EXPECT_TRUE(grid->IsAnimating);
    // A layout is complete at a count of two, so a single row begins at 1 and its one arrival
    // finishes it.
    EXPECT_EQ(grid->completedLineCount, twoRows ? 0 : 1) << "a single row starts one row ahead";
    EXPECT_FLOAT_EQ(grid->spacing, kSpacing);
    eng::FrameRunner::RunSeconds(0.5f);

    EXPECT_FALSE(grid->IsAnimating);
    for (int i = 0; i < c.firstRow; ++i) ExpectAt(size_t(i), Expected(i, c.firstRow, c.firstFactor));
    for (int j = 0; j < n - c.firstRow; ++j)
      ExpectAt(size_t(c.firstRow + j), Expected(j, n - c.firstRow, c.secondFactor, c.rowGap));
  }
}

TEST_F(TubeGridTest, LaysOutOnceAtTheEndOfTheFrameOnlyActiveTubes) {
  MakeGrid(Repeat(6, 4));
  tubes[5]->GetObject().SetActive(false);
  eng::LogCapture log;
  const eng::Vec3 parked = At(5);
  grid->Reposition();
  grid->Reposition();
  EXPECT_EQ(log.Count("Reposition Now"), 0u) << "only marked, not yet laid out";
  eng::FrameRunner::Run(1);
  EXPECT_EQ(log.Count("Reposition Now"), 1u) << "activation and two requests cost one layout";
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_EQ(log.Count("Reposition Now"), 1u);
  ASSERT_EQ(grid->allChilds.size(), 6u) << "inactive tubes belong to the grid too";
  for (int i = 0; i < 5; ++i) ExpectAt(size_t(i), Expected(i, 5, 1.4f));
  EXPECT_EQ(At(5), parked) << "an inactive tube is not moved";

  tubes[5]->GetObject().SetActive(true);
  // Six active tubes give a factor of 7 / 6, so the first five have to move as well: their
  // distance shrinks from 2.38 to about 1.98.
  grid->Reposition();
  eng::FrameRunner::RunSeconds(0.5f);
  for (int i = 0; i < 6; ++i) ExpectAt(size_t(i), Expected(i, 6, 7.0f / 6.0f));
}

TEST_F(TubeGridTest, SlideIsLinearAndEndsExactlyOnTargetWithOneEvent) {
  MakeGrid(Repeat(5, 4));
  EventCounter<nEvent::EventAnimateGridDone> done;
  std::vector<eng::Vec3> starts;
  for (size_t i = 0; i < tubes.size(); ++i) starts.push_back(At(i));

  eng::FrameRunner::Run(1);  // the layout starts, every tube still at its start
  for (size_t i = 0; i < tubes.size(); ++i) EXPECT_EQ(At(i), starts[i]);
  eng::FrameRunner::Run(6);  // 6 of the 12 frames of a 0.2 s slide at 60 frames a second
  for (size_t i = 0; i < tubes.size(); ++i) {
    const eng::Vec3 half = eng::Lerp(starts[i], Expected(int(i), 5, 1.4f), 0.5f);
    EXPECT_NEAR(At(i).x, half.x, 1e-3f);
    EXPECT_NEAR(At(i).y, half.y, 1e-3f);
  }
  eng::FrameRunner::Run(3);
  // Nine of the twelve slide frames have passed, so the event must still be outstanding.
  EXPECT_EQ(done.count, 0);
  EXPECT_TRUE(grid->IsAnimating);

  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return done.count > 0; }, 5)) << "done within a frame or two of 0.2 s";
  EXPECT_FALSE(grid->IsAnimating);
  EXPECT_EQ(grid->completedLineCount, 0);
  for (size_t i = 0; i < tubes.size(); ++i) {
    const eng::Vec3 target = Expected(int(i), 5, 1.4f);
    EXPECT_FLOAT_EQ(At(i).x, target.x) << "exactly on target, not one step short";
    EXPECT_FLOAT_EQ(At(i).y, target.y);
  }
  eng::FrameRunner::Run(30);
  EXPECT_EQ(done.count, 1);
}

TEST_F(TubeGridTest, TwoRowLayoutSignalsOnlyWhenBothRowsArrived) {
  MakeGrid(Repeat(9, 4));
  // With no slide time, arrivals are counted while the layout frame is still running. The one
  // event shows that the first row alone does not complete the layout.
  grid->smoothDuration = 0;  // both rows land in the layout frame itself
  EventCounter<nEvent::EventAnimateGridDone> done;
  eng::FrameRunner::Run(1);
  EXPECT_EQ(done.count, 1);
  EXPECT_FALSE(grid->IsAnimating);
  ExpectAt(0, Expected(0, 5, 1.4f));
  ExpectAt(8, Expected(3, 4, 1.5f, 7));
}

TEST_F(TubeGridTest, NewLayoutDuringASlideStopsTheOldSlide) {
  MakeGrid(Repeat(9, 4));
  EventCounter<nEvent::EventAnimateGridDone> done;
  // This slide starts in frame 1 and would land around frame 13; the layout requested below starts
  // in frame 7 and lands around frame 19.
  eng::FrameRunner::Run(1 + 5);  // two rows, part-way
  for (size_t i = 6; i < 9; ++i) tubes[i]->GetObject().SetActive(false);
  grid->Reposition();
  eng::FrameRunner::Run(1);
  EXPECT_EQ(grid->completedLineCount, 1) << "the new layout is a single row";
  std::vector<eng::Vec3> leftBehind;
  for (size_t i = 6; i < 9; ++i) leftBehind.push_back(At(i));

  // The old rows would have arrived by now and finished the new layout early.
  eng::FrameRunner::Run(9);
  // Frame 16 lies between the two landings. The new single row started its count at 1, so one
  // stray arrival from the old rows would be enough to signal here.
  EXPECT_EQ(done.count, 0);
  EXPECT_TRUE(grid->IsAnimating);

  eng::FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(done.count, 1);
  EXPECT_FALSE(grid->IsAnimating);
  for (int i = 0; i < 6; ++i) ExpectAt(size_t(i), Expected(i, 6, 7.0f / 6.0f));
  for (size_t i = 6; i < 9; ++i) EXPECT_EQ(At(i), leftBehind[i - 6]) << "the stopped slide moves nothing more";
}

TEST_F(TubeGridTest, DisabledMidSlideStopsAndRelaysOutWhenBack) {
  MakeGrid(Repeat(4, 3));
  EventCounter<nEvent::EventAnimateGridDone> done;
  eng::FrameRunner::Run(4);
  grid->SetEnabled(false);
  EXPECT_FALSE(grid->IsAnimating) << "nothing is sliding any more";
  EXPECT_EQ(grid->completedLineCount, 0);
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_EQ(done.count, 0);

  // No Reposition call is needed: enabling the grid brings a new layout by itself.
  grid->SetEnabled(true);
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_EQ(done.count, 1);
  for (int i = 0; i < 4; ++i) ExpectAt(size_t(i), Expected(i, 4, 1.5f));
}

// With no tube to arrive the event still has to come, since the camera fit is requested by it.
TEST_F(TubeGridTest, GridWithoutActiveTubesStillFinishes) {
  MakeGrid({});
  EventCounter<nEvent::EventAnimateGridDone> done;
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_EQ(done.count, 1);
  EXPECT_FALSE(grid->IsAnimating);
}

class CaptureGridTest : public LayoutTest {
 protected:
  nGrid::TubeGrid2& MakeCaptureGrid(int children) {
    eng::Object& board = eng::GetWorld().CreateObject("CaptureBoard");
    board.GetTransform().SetPosition({5, 5, 0});
    // Plain objects without a Tube are enough: TubeGrid2 places children by index and takes its
    // distances from its own fields.
    for (int i = 0; i < children; ++i)
      eng::GetWorld().CreateObject("Tube" + std::to_string(i), &board).GetTransform().SetLocalPosition({-9, -9, 0});
    return board.AddComponent<nGrid::TubeGrid2>();
  }
  static eng::Vec3 Local(const nGrid::TubeGrid2& grid, size_t i) {
    return grid.GetObject().Child(i)->GetTransform().LocalPosition();
  }
};

TEST_F(CaptureGridTest, PlacesCellsAfterASettleAndSignalsAFrameLater) {
  auto& grid = MakeCaptureGrid(6);
  grid.spacingWidth = 2.5f;
  grid.spacingHeight = 7;
  grid.row = 4;
  EventCounter<nEvent::EventAnimateTubeSizeDone> done;
  eng::LogCapture log;
  grid.Reposition();
  eng::FrameRunner::RunSeconds(0.05f);
  EXPECT_EQ(Local(grid, 0), eng::Vec3(-9, -9, 0)) << "the tubes settle for 0.1 s first";

  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return Local(grid, 0) != eng::Vec3(-9, -9, 0); }, 30));
  // Child i stands at column i % 4 and row i / 4, counted right and up from the board's origin
  // without centring. Child 5 is column 1 of row 1, at (2.5, 7).
  const eng::Vec3 expected[] = {{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {0, 7, 0}, {2.5f, 7, 0}};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Local(grid, i), expected[i]) << "child " << i;
  // The event comes a frame after the placing, so its listeners find the tubes already in their
  // cells.
  EXPECT_EQ(done.count, 0);
  eng::FrameRunner::Run(1);
  EXPECT_EQ(done.count, 1);
  EXPECT_EQ(log.Count("Trigger Animate Tube Size Done"), 1u);
}

// A row length of 0 leaves no columns to count in, so the grid warns and uses 1. Child 2 then
// stands two steps up, at 2 x 4 = 8.
TEST_F(CaptureGridTest, RowLengthBelowOneFallsBackToOneColumn) {
  auto& grid = MakeCaptureGrid(3);
  grid.row = 0;
  grid.spacingHeight = 4;
  eng::LogCapture log;
  grid.Reposition();
  eng::FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
  EXPECT_EQ(Local(grid, 2), eng::Vec3(0, 8, 0));
}

}  // namespace
