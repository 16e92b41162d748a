// The real game drawn through the renderer's cache of unchanged drawables looks the same as
// when every drawable draws: balls in flight over resting ones, the screens of a fresh start,
// and a window resized mid-level, compared frame by frame.
#include <functional>

#include "GameFixture.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Renderer.h"
#include "gameplay/Ball.h"
#include "playerdata/PersistentData.h"

using namespace testing_game;

namespace {

constexpr int kTolerance = 2;  // per channel

class CachedFrameTest : public GameTest {
 protected:
  // Runs `frames` frames, calling `step` before each; the cached picture must match the
  // uncached one every frame. Returns the frames that showed part of the scene from the layer.
  int ExpectFramesMatch(int frames, const std::function<void(int)>& step) {
    int cachedFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
      step(frame);
      eng::FrameRunner::Run(1);
      cachedFrames += eng::Renderer::LastStats().cachedDrawables > 0;
      const eng::Image cached = eng::Capture::ReadScreen();
      const eng::Image uncached = eng::Capture::RenderScreenUncached();
      EXPECT_EQ(cached.PixelsDifferentFrom(uncached, kTolerance), 0u) << "frame " << frame;
    }
    return cachedFrames;
  }
  void PlayRecord(const nDataConfig::LevelData& record) {
    StartGame(/*startFlow=*/false);
    eng::FrameRunner::Run(2);
    gameplay().LoadLevel(7, record, false, false, false);
    ASSERT_TRUE(WaitUntilPlaying());
  }
  int FlyingBalls() {
    int flying = 0;
    for (auto* t : scene_.container->AllTubes)
      for (auto* b : t->balls) flying += b->IsBallMoving;
    return flying;
  }
};

const nDataConfig::LevelData kTwoRows{"cached_rows",
                                      {{3, 3, 1, 2}, {4, 4, 2, 1}, {5, 5, 6, 7}, {6, 7, 8, 8}, {1, 2, 3, 4},
                                       {5, 6, 7, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                      {}};

TEST_F(CachedFrameTest, BallsInFlightOverABoardAtRest) {
  PlayRecord(kTwoRows);
  int mostFlying = 0;
  const int cachedFrames = ExpectFramesMatch(90, [&](int frame) {
    // The board settles, then two moves: a lift, a pour, and a second lift while it lands.
    if (frame == 20) TapTube(0);
    if (frame == 30) TapTube(6);
    if (frame == 40) TapTube(1);
    if (frame == 48) TapTube(7);
    mostFlying = std::max(mostFlying, FlyingBalls());
  });
  EXPECT_GE(mostFlying, 1);
  EXPECT_GT(cachedFrames, 45);
}

TEST_F(CachedFrameTest, TheScreensOfAFreshStart) {
  StartGame(/*startFlow=*/true);
  ExpectFramesMatch(120, [](int) {});
}

// A resize and a new theme, each once the layer holds the board at rest.
TEST_F(CachedFrameTest, AResizeAndAThemeChangeInTheMiddleOfALevel) {
  nController::PersistentData::PlayingLevel().Value(20);  // past the tutorials, whose pointer never rests
  PlayRecord(kTwoRows);
  const int settled = eng::Renderer::kSettledFrames + 5;
  ExpectFramesMatch(3 * settled, [&](int frame) {
    if (frame == settled) {
      ASSERT_TRUE(eng::Display::Resize(600, 900));
    }
    if (frame == settled + 10) TapTube(2);
    if (frame == 2 * settled) nController::PersistentData::UsingThemeId().Value("theme_ocean");
  });
  eng::FrameRunner::Run(2);  // the last uncached picture was drawn over the screen
  EXPECT_FALSE(eng::Renderer::LastStats().drawn);  // at rest again: nothing to draw
}

}  // namespace
