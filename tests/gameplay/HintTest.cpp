#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "gameplay/hint/HintController.h"

using namespace testing_board;
using nController::HintController;
using nGameplay::nHint::Hint;

namespace {

class HintTest : public BoardTest {
 protected:
  HintController& AddHints() {
    auto& hints = container_->GetObject().AddComponent<HintController>();
    hints.hintAddTube = &eng::GetWorld().CreateObject("HintAddTube");
    eng::FrameRunner::Run(1);  // starts: listens to the controller's taps
    return hints;
  }
  bool Blinking(eng::Component* c) { return c->GetObject().GetComponent<Hint>()->IsShowing(); }
};

TEST_F(HintTest, AfterSevenIdleSecondsAMatchingBallAndTubeBlink) {
  Build({{0, 0, 1}, {0, 0, 1}, {0, 0, 2}});
  auto& hints = AddHints();
  hints.Seed(7);
  hints.OnMoveDone();
  eng::FrameRunner::RunSeconds(6.5f);
  EXPECT_FALSE(hints.showingHint) << "not before the idle time";
  eng::FrameRunner::RunSeconds(1.0f);
  ASSERT_TRUE(hints.showingHint);
  ASSERT_NE(hints.hintBall, nullptr);
  ASSERT_NE(hints.hintTube, nullptr);
  const bool ballInFirst = hints.hintBall == tube(0).GetPeekBall()->GetObject().GetComponent<Hint>();
  const Hint* otherTube = tube(ballInFirst ? 1 : 0).GetObject().GetComponent<Hint>();
  EXPECT_EQ(hints.hintTube, otherTube) << "the red ball points at the other red tube";
  EXPECT_TRUE(hints.hintBall->IsShowing());
  EXPECT_TRUE(hints.hintTube->IsShowing());

  Tap(2);  // any tap hides the hint at once
  EXPECT_FALSE(hints.showingHint);
  EXPECT_FALSE(Blinking(&tube(0)) || Blinking(&tube(1)));
}

TEST_F(HintTest, NoPairMeansNothingBlinksUntilTheNextTap) {
  eng::LogCapture log;
  Build({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  auto& hints = AddHints();
  hints.OnMoveDone();
  eng::FrameRunner::RunSeconds(8);
  EXPECT_TRUE(hints.showingHint);
  EXPECT_EQ(hints.hintBall, nullptr);
  eng::FrameRunner::RunSeconds(20);
  EXPECT_EQ(log.Count("Show Hint"), 1u) << "not tried again without a tap";
}

TEST_F(HintTest, FromShownLevelElevenTheHintPointsAtTheAddTubeButton) {
  Build({{0, 0, 1}, {0, 0, 1}});
  auto& hints = AddHints();
  hints.SetHintType(1);
  hints.OnMoveDone();
  eng::FrameRunner::RunSeconds(8);
  EXPECT_TRUE(hints.hintAddTube->ActiveSelf());
  EXPECT_EQ(hints.hintBall, nullptr);
  EXPECT_FALSE(Blinking(&tube(0)));
}

}  // namespace
