/*
 * Plays the first level on an empty data folder by taps alone, following the level's own recorded
 * step, until the win is stored and logged.
 */
#include "GameFixture.h"
#include "playerdata/PersistentData.h"

using namespace testing_game;

namespace {

TEST_F(GameTest, ANewPlayerWinsLevelOneByTaps) {
  eng::LogCapture log;
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 1);
  const auto steps = gameplay().CurrentLevelData.steps;
  ASSERT_EQ(steps.size(), 1u);
  TapTube(size_t(steps[0][0]));
  eng::FrameRunner::Run(12);
  ASSERT_EQ(gameplay().selectingTube, &tube(size_t(steps[0][0])));
  TapTube(size_t(steps[0][1]));
  ASSERT_TRUE(eng::FrameRunner::RunUntil([this] { return gameplay().IsWin; }, 120));
  // Winning level 1 moves the stored counter from 0 to 1.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([] { return nController::PersistentData::PlayingLevel().Value() == 1; }, 600));
  EXPECT_EQ(gameplay().MoveCount, 1);
  EXPECT_TRUE(log.ContainsFragment("level_status level=1 action_name=_finish turn_play=1"));
}

}  // namespace
