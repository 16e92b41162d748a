// Captures of real boards in the middle of a move. The pictures are written next to the test
// data (test-data/captures) so they can be looked at; the checks make sure something moved.
#include <filesystem>

#include "GameFixture.h"
#include "engine/present/Capture.h"
#include "gameplay/Ball.h"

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
  // Loads the record, lets the camera settle, starts a move from `from` to `to` and captures
  // the board while the balls fly.
  eng::Image CaptureMidMove(const nDataConfig::LevelData& record, size_t from, size_t to, const char* name) {
    StartGame(/*startFlow=*/false);
    eng::FrameRunner::Run(2);
    gameplay().LoadLevel(7, record, false, false, false);
    EXPECT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.2f);  // layout slides and camera fits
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

}  // namespace
