// Captures of real boards in the middle of a move. The pictures are written next to the test
// data (test-data/captures) so they can be looked at; the checks make sure something moved.
#include <filesystem>

#include "GameFixture.h"
#include "engine/present/Capture.h"
#include "engine/present/ui/UIWorldBridge.h"
#include "gameplay/Ball.h"
#include "gameplay/hint/HintController.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"

using namespace testing_game;

namespace {

class CaptureTest : public GameTest {
 protected:
  std::filesystem::path CaptureDir() {
    const char* data = std::getenv("TUBESORT_DATA_DIR");
    auto dir = data ? std::filesystem::path(data).parent_path() / "captures" : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    return dir;
  }
  // Loads the record and lets the layout slide and the camera fit.
  void PlayRecord(const nDataConfig::LevelData& record) {
    StartGame(/*startFlow=*/false);
    eng::FrameRunner::Run(2);
    gameplay().LoadLevel(7, record, false, false, false);
    EXPECT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.2f);
  }
  // Plays the record, starts a move from `from` to `to` and captures the board while the balls
  // fly.
  eng::Image CaptureMidMove(const nDataConfig::LevelData& record, size_t from, size_t to, const char* name) {
    PlayRecord(record);
    TapTube(from);
    eng::FrameRunner::Run(10);
    TapTube(to);
    eng::FrameRunner::Run(14);  // the run is in the air
    eng::Image image = eng::Capture::RenderScreen();
    image.SavePng(CaptureDir() / name);
    return image;
  }
  int FlyingBalls() {
    int flying = 0;
    for (auto* t : scene_.container->AllTubes)
      for (auto* b : t->balls) flying += b->IsBallMoving;
    return flying;
  }
};

TEST_F(CaptureTest, OneRowBoardMidMove) {
  nDataConfig::LevelData record{"capture_row", {{0, 1, 1, 2}, {0, 0, 2, 1}, {0, 2, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 1}}, {}};
  const eng::Image image = CaptureMidMove(record, 0, 4, "one_row_mid_move.png");
  ASSERT_FALSE(image.Empty());
  EXPECT_GE(FlyingBalls(), 1);
}

TEST_F(CaptureTest, TwoRowBoardMidMove) {
  nDataConfig::LevelData record{"capture_rows",
                                {{3, 3, 1, 2}, {4, 4, 2, 1}, {5, 5, 6, 7}, {6, 7, 8, 8}, {1, 2, 3, 4},
                                 {5, 6, 7, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                {}};
  const eng::Image image = CaptureMidMove(record, 0, 6, "two_rows_mid_move.png");
  ASSERT_FALSE(image.Empty());
  EXPECT_GE(FlyingBalls(), 1);
}

// A tube added while a ball is in the air slides the board under it: the ball still lands on
// its slot.
TEST_F(CaptureTest, BoardSlidingUnderAFlight) {
  PlayRecord(nDataConfig::LevelData{"capture_slide", {{0, 0, 1, 2}, {0, 0, 2, 1}, {0, 0, 0, 0}}, {}});
  TapTube(0);
  eng::FrameRunner::Run(10);
  TapTube(2);
  nGameplay::Ball* ball = tube(2).GetPeekBall();
  scene_.container->AddNewPriceTube();  // the layout slides at once, not after the flight
  eng::FrameRunner::Run(12);
  ASSERT_TRUE(ball->IsBallMoving);
  eng::Capture::RenderScreen().SavePng(CaptureDir() / "board_sliding_mid_flight.png");
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_FALSE(ball->IsBallMoving);
  EXPECT_EQ(ball->GetTransform().LocalPosition(), eng::Vec3(0, 0, 0)) << "on its slot where the tube stands now";
}

// A tube of five completing: the large confetti throws paper in the completed colour too.
TEST_F(CaptureTest, LargeTubeCompletionConfetti) {
  PlayRecord(nDataConfig::LevelData{"capture_confetti", {{0, 1, 1, 1, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 2, 3}, {0, 0, 0, 3, 2}}, {}});
  TapTube(1);
  eng::FrameRunner::Run(10);
  TapTube(0);
  eng::FrameRunner::RunSeconds(0.75f);  // landed, the confetti in the air
  EXPECT_TRUE(tube(0).isClose);
  eng::Capture::RenderScreen().SavePng(CaptureDir() / "large_tube_confetti.png");
}

// From shown level 11 an idle player sees the pointer at the add-tube button.
TEST_F(CaptureTest, AddTubeHintPointer) {
  nController::PersistentData::Init();
  nController::PersistentData::PlayingLevel().Value(10);
  StartGame(/*startFlow=*/false);
  eng::FrameRunner::Run(2);
  nController::GameController::PlayNormalLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.2f);
  TapTube(0);  // the idle time runs from the last tap
  eng::FrameRunner::RunSeconds(8);
  auto* hints = nController::HintController::gInstance;
  ASSERT_NE(hints->hintAddTube, nullptr);
  ASSERT_TRUE(hints->hintAddTube->ActiveInHierarchy());
  const eng::Vec2 screen = eng::UIWorldBridge::WorldToScreen(hints->hintAddTube->GetTransform().Position());
  const eng::Vec2 size = eng::UIWorldBridge::ScreenSize();
  EXPECT_TRUE(screen.x > 0 && screen.x < size.x && screen.y > 0 && screen.y < size.y) << "on screen";
  const eng::Image image = eng::Capture::RenderScreen();
  image.SavePng(CaptureDir() / "add_tube_hint.png");
  ASSERT_FALSE(image.Empty());
}

}  // namespace
