/*
 * Sets up small boards, lets simulated seconds pass and checks what the idle hint displays.
 * OnMoveDone begins the wait; once it has run out, the controller either makes a ball and a tube
 * of the same colour blink or, after SetHintType(1), shows a pointer for the add-tube button. A
 * tap ends the hint. In the records given to Build each list runs from the top slot down and 0 is
 * a free slot. The last test needs no board: it samples the pixels of the pointer's picture.
 */
#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/Texture.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIWorldBridge.h"
#include "gameplay/hint/AddTubePointer.h"
#include "gameplay/hint/HintController.h"

using namespace testing_board;
using nController::HintController;
using nGameplay::nHint::Hint;

namespace {

class HintTest : public BoardTest {
 protected:
  // Call it after Build, since it uses container_. The pointer object is assigned before the first
  // frame, because a controller that starts without one draws its own, which the drawn-pointer
  // test relies on.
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
  // Either red ball may be picked, so the expected tube is worked out from the pick: with the ball
  // of tube 0 the hint must blink tube 1, and the other way round.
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
  // showingHint is true although no ball was chosen: it records that the wait ran out, and the
  // count below stays at one through 20 more seconds, longer than two further waits.
  EXPECT_TRUE(hints.showingHint);
  EXPECT_EQ(hints.hintBall, nullptr);
  eng::FrameRunner::RunSeconds(20);
  EXPECT_EQ(log.Count("Show Hint"), 1u) << "not tried again without a tap";
}

TEST_F(HintTest, FromShownLevelElevenTheHintPointsAtTheAddTubeButton) {
  Build({{0, 0, 1}, {0, 0, 1}});
  auto& hints = AddHints();
  // Both tubes have a 1 on top, a pair that would blink under the default type, so a null hintBall
  // shows that the type decides.
  hints.SetHintType(1);
  hints.OnMoveDone();
  eng::FrameRunner::RunSeconds(8);
  EXPECT_TRUE(hints.hintAddTube->ActiveSelf());
  EXPECT_EQ(hints.hintBall, nullptr);
  EXPECT_FALSE(Blinking(&tube(0)));
}

// Without a pointer given, the controller draws its own and shows it at the add-tube button, or
// at its place on the view while the panel has none, at a size that follows the view.
TEST_F(HintTest, TheAddTubeHintShowsADrawnPointerAtTheButton) {
  auto& cameraObject = eng::GetWorld().CreateObject("Main Camera");
  cameraObject.GetTransform().SetPosition({1, 2, -10});
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  camera.SetOrthographicSize(12);
  Build({{0, 0, 1}, {0, 0, 1}});
  auto& hints = container_->GetObject().AddComponent<HintController>();
  eng::FrameRunner::Run(1);
  ASSERT_NE(hints.hintAddTube, nullptr) << "a pointer is drawn when the scene gives none";
  EXPECT_FALSE(hints.hintAddTube->ActiveSelf()) << "hidden until the hint shows";

  auto& marker = eng::GetWorld().CreateObject("AddTubeMarker");
  marker.GetTransform().SetPosition({-2, -7, 0});
  auto& canvasObject = eng::GetWorld().CreateObject("Canvas");
  canvasObject.AddComponent<eng::Canvas>().SetReferenceResolution({1080, 1920});
  auto& button = eng::GetWorld().CreateObject("BtnAddTube", &canvasObject);
  eng::RequireRect(button).Place({0.3f, 0}, {0.5f, 0.5f}, {0, 200}, {240, 200});  // near the bottom left
  const eng::Rect onScreen = eng::RequireRect(button).ScreenRect();
  struct Case {
    const char* name;
    eng::Object* button;
    eng::Vec3 expected;
  };
  // The expected points are worked out at orthographic size 12, so the cases must run before the
  // size changes below.
  const Case cases[] = {
      {"no button yet", nullptr, camera.ViewportToWorld(hints.addTubeViewportPoint)},
      {"a world object", &marker, {-2, -7, 0}},
      {"the panel's button: its top edge", &button,
       eng::UIWorldBridge::ScreenToWorld({onScreen.x + onScreen.w / 2, onScreen.y})},
  };
  for (const Case& c : cases) {
    hints.addTubeButton = c.button;
    hints.SetHintType(1);
    hints.OnMoveDone();
    eng::FrameRunner::RunSeconds(8);
    ASSERT_TRUE(hints.hintAddTube->ActiveInHierarchy()) << c.name;
    const eng::Vec3 at = hints.hintAddTube->GetTransform().Position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.name;
    int drawn = 0;
    for (auto* sprite : hints.hintAddTube->GetComponentsInChildren<eng::SpriteRenderer>())
      drawn += sprite->GetPicture() && sprite->Visible() && sprite->DrawOrder() > nGameplay::Ball::kFlightDrawOrder;
    EXPECT_GE(drawn, 2) << c.name << ": an arrow and its ring, in front of the board";
  }

  camera.SetOrthographicSize(18);  // the board fitted again while the hint shows
  eng::FrameRunner::Run(1);
  // Orthographic size is half the view height: 18 gives 36 units, and dividing by kViewHeight
  // gives a scale of 1 when the view is exactly that high. A view 1.5 times as high therefore
  // needs a pointer 1.5 times as large.
  EXPECT_NEAR(hints.hintAddTube->GetTransform().LocalScale().x, 36.0f / nGameplay::nHint::AddTubePointer::kViewHeight, 1e-4f)
      << "the pointer keeps its size on screen";
  Tap(0);
  EXPECT_FALSE(hints.hintAddTube->ActiveSelf());
}

TEST(AddTubePointerPicture, IsAnArrowPointingDownWithItsPivotAtTheTip) {
  const eng::PicturePtr arrow = nGameplay::nHint::AddTubePointer::ArrowPicture();
  ASSERT_TRUE(arrow);
  const eng::Texture& texture = *arrow->texture;
  // Pixels take four bytes with alpha last, row after row. At 64 by 64, (0.5, 0.25) is x 32, y 16,
  // so the byte is (16 * 64 + 32) * 4 + 3 = 4227. Both fractions must stay below 1.
  auto alphaAt = [&](float fx, float fy) {  // fractions of the picture, y down
    const int x = int(fx * float(texture.Width())), y = int(fy * float(texture.Height()));
    return int(texture.Pixels()[(size_t(y) * size_t(texture.Width()) + size_t(x)) * 4 + 3]);
  };
  EXPECT_GT(alphaAt(0.5f, 0.3f), 200) << "the shaft";
  EXPECT_GT(alphaAt(0.2f, 0.5f), 200) << "the head is wider than the shaft";
  EXPECT_LT(alphaAt(0.2f, 0.25f), 10) << "beside the shaft is clear";
  EXPECT_LT(alphaAt(0.5f, 0.98f), 90) << "below the tip only the shadow";
  // The pivot is measured from the bottom, unlike alphaAt: 0.09 up is 0.91 down, just above the
  // 0.98 sampled for the shadow.
  EXPECT_NEAR(arrow->pivot.y, 0.09f, 0.02f) << "the pivot is the tip";
}

}  // namespace
