#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "playerdata/PersistentData.h"
#include "services/RateGameController.h"

using nController::PersistentData;
using nController::RateGameController;
using platform::ReviewResult;
using testing_services::ServicesTest;

namespace {

class RatePromptTest : public ServicesTest {
 protected:
  void TearDown() override {
    RateGameController::rateGameEnable = false;
    RateGameController::applicationId.clear();
    eng::Time::SetTimeScale(1);
    ServicesTest::TearDown();
  }
};

TEST_F(RatePromptTest, IsOffForNowAndOnceEnabledAsksAtGrowingThresholds) {
  // Asked after a win, so the counter already names the level won.
  PersistentData::PlayingLevel().Value(10);
  EXPECT_FALSE(RateGameController::CheckShowRateGame()) << "off by default";
  EXPECT_EQ(RateGameController::LevelRateGame(), 10) << "a switched-off check moves nothing";

  RateGameController::rateGameEnable = true;
  struct Case {
    int playingLevel;
    bool asks;
    int nextThreshold, nextStep;
  } cases[] = {{9, false, 10, 10}, {10, true, 20, 15}, {10, false, 20, 15}, {20, true, 35, 20}, {41, false, 35, 20}};
  for (auto c : cases) {
    PersistentData::PlayingLevel().Value(c.playingLevel);
    EXPECT_EQ(RateGameController::CheckShowRateGame(), c.asks) << "level won " << c.playingLevel;
    EXPECT_EQ(RateGameController::LevelRateGame(), c.nextThreshold) << "level won " << c.playingLevel;
    EXPECT_EQ(RateGameController::RateGameLevelIncrease(), c.nextStep) << "level won " << c.playingLevel;
  }
  PersistentData::PlayingLevel().Value(35);
  RateGameController::IsRateGame(true);
  EXPECT_FALSE(RateGameController::CheckShowRateGame()) << "a player who rated is never asked again";
}

TEST_F(RatePromptTest, TheReviewFlowStopsGameTimeUntilItCompletes) {
  auto& review = *fakes().review;
  eng::LogCapture log;
  RateGameController::ShowRateGame();
  EXPECT_TRUE(log.Contains("Show Rate Game"));
  EXPECT_TRUE(review.IsOpen());
  EXPECT_TRUE(RateGameController::IsShowing());
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  eng::FrameRunner::RunSeconds(2);
  EXPECT_EQ(eng::Time::TimeSinceStart(), 0.0) << "scaled time stands still while the prompt is open";

  ASSERT_TRUE(review.Complete());
  EXPECT_TRUE(log.Contains("Hide Rate Game"));
  EXPECT_FALSE(RateGameController::IsShowing());
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(fakes().urls->opened.empty());
}

TEST_F(RatePromptTest, AnUnavailableReviewFlowOpensTheStorePage) {
  fakes().review->autoComplete = ReviewResult::Unavailable;
  RateGameController::applicationId = "com.example.tubes";
  RateGameController::ShowRateGame();
  EXPECT_FALSE(RateGameController::IsShowing());
  EXPECT_EQ(fakes().urls->opened,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.tubes"}));
}

}  // namespace
