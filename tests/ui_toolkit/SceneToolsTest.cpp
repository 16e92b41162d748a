// Scene tools: grid, tablet scale, following, fixed angle, rotation, renderer switch, FPS label.
#include <cmath>

#include "ToolkitFixture.h"
#include "engine/core/Time.h"
#include "engine/present/SpriteRenderer.h"
#include "tests/support/Near.h"
#include "ui/toolkit/FPSDisplay.h"
#include "ui/toolkit/SceneTools.h"

namespace toolkit_test {
namespace {

using namespace lib::tarn;

using SceneToolsTest = ToolkitFixture;

// Children fill the grid row by row from the top left. With two columns and a spacing of 2 the
// offsets are -1 and +1, so around x = 10 the cells stand at 9 and 11, with the rows at y = 1 and
// -1.
TEST_F(SceneToolsTest, GridCentresItsChildrenOnItsPosition) {
  eng::Object& grid = eng::GetWorld().CreateObject("Grid");
  grid.GetTransform().SetPosition({10, 0, 0});
  // Inactive until the size and spacing are set, because activation arranges the children with
  // whatever values it finds.
  grid.SetActive(false);
  eng::Object* cells[4];
  for (int i = 0; i < 4; ++i) {
    cells[i] = &eng::GetWorld().CreateObject("Cell" + std::to_string(i), &grid);
    // A depth of 0.5 shows later that arranging changes only x and y.
    cells[i]->GetTransform().SetLocalPosition({0, 0, 0.5f});
  }
  auto& tool = grid.AddComponent<GridWithTransformedChildren>();
  tool.gridSize = {2, 2};
  tool.spacing = 2;
  grid.SetActive(true);  // arranged on activation already

  EXPECT_TRUE(test::Near(cells[0]->GetTransform().Position(), {9, 1, 0.5f}));
  EXPECT_TRUE(test::Near(cells[1]->GetTransform().Position(), {11, 1, 0.5f}));
  EXPECT_TRUE(test::Near(cells[2]->GetTransform().Position(), {9, -1, 0.5f}));
  EXPECT_TRUE(test::Near(cells[3]->GetTransform().Position(), {11, -1, 0.5f}));

  grid.GetTransform().SetPosition({0, 0, 0});  // followed every frame
  // A cell moved by hand is put back in the next frame: with the grid now at the origin, the
  // fourth cell belongs at (1, -1).
  cells[3]->GetTransform().SetPosition({50, 50, 0.5f});
  eng::FrameRunner::Run(1);
  EXPECT_TRUE(test::Near(cells[3]->GetTransform().Position(), {1, -1, 0.5f}));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 0u);
}

TEST_F(SceneToolsTest, GridWithoutChildrenWarns) {
  // The object is active, so adding the component arranges it, and the warning comes without
  // running a frame.
  eng::GetWorld().CreateObject("EmptyGrid").AddComponent<GridWithTransformedChildren>();
  EXPECT_TRUE(log.Contains("No child objects found to arrange in the grid."));
  EXPECT_EQ(log.Records().front().level, eng::LogLevel::Warning);
}

TEST(ScaleOnIpadDeviceTest, TabletsAreLargeScreensOfNearlySquareWholeRatio) {
  struct Case {
    int width, height;
    float dpi;
    bool tablet;
  };
  // Two conditions must hold: a large diagonal in inches and a whole-number ratio of 1. 1536 x
  // 2048 has a diagonal of 2560 pixels, and 2560 / 264 is 9.7 inches. The 1080 x 1920 phone also
  // has a ratio of 1 and fails by size alone. A zero width or dpi must answer false, not divide by
  // zero.
  const Case cases[] = {
      {1536, 2048, 264, true},    // 9.7 inches, 4:3
      {1080, 1920, 420, false},   // a 5.2-inch phone
      {1080, 2400, 160, false},   // large, but 2400 / 1080 is 2 in whole numbers
      {1200, 1920, 240, true},    // a 16:10 tablet
      {540, 960, 96, true},       // the desktop window at 96 dpi: 11.5 "inches"
      {0, 960, 96, false},
      {540, 960, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleOnIpadDevice::IsTabletScreen(c.width, c.height, c.dpi), c.tablet)
        << c.width << "x" << c.height << " @" << c.dpi;
}

TEST_F(SceneToolsTest, ScaleOnIpadDeviceScalesOnTheTabletLikeHeadlessScreen) {
  eng::Object& object = eng::GetWorld().CreateObject("Board");
  object.GetTransform().SetLocalScale({2, 2, 1});
  object.AddComponent<ScaleOnIpadDevice>();  // a ratio of 1 by default
  // The test screen counts as a tablet, so the component does act here; a ratio of 1 must still
  // keep the object's own 2, 2, 1.
  EXPECT_EQ(object.GetTransform().LocalScale(), (eng::Vec3{2, 2, 1}));

  eng::Object& scaled = eng::GetWorld().CreateObject("Scaled");
  // The ratio has to be in place before activation, which is when the scale is applied. All three
  // axes are scaled, depth included.
  scaled.SetActive(false);
  scaled.AddComponent<ScaleOnIpadDevice>().scaleRatio = 0.8f;
  scaled.SetActive(true);
  EXPECT_TRUE(test::Near(scaled.GetTransform().LocalScale(), {0.8f, 0.8f, 0.8f}));
}

TEST_F(SceneToolsTest, FollowTransformCopiesThePositionAndStopsWhenTheTargetIsGone) {
  eng::Object& target = eng::GetWorld().CreateObject("Target");
  eng::Object& follower = eng::GetWorld().CreateObject("Follower");
  auto& follow = follower.AddComponent<FollowTransform>();
  follow.following = &target;
  target.GetTransform().SetPosition({3, -2, 1});
  eng::FrameRunner::Run(1);
  EXPECT_EQ(follower.GetTransform().Position(), (eng::Vec3{3, -2, 1}));

  eng::GetWorld().Destroy(target);
  eng::FrameRunner::Run(2);
  // Once the target is destroyed the component switches itself off, and the follower stays where
  // it last was.
  EXPECT_FALSE(follow.Enabled());
  EXPECT_EQ(follower.GetTransform().Position(), (eng::Vec3{3, -2, 1}));
}

TEST_F(SceneToolsTest, StayInAngleHoldsTheWorldRotationUnderATurningParent) {
  eng::Object& wheel = eng::GetWorld().CreateObject("Wheel");
  eng::Object& label = eng::GetWorld().CreateObject("Label", &wheel);
  label.AddComponent<StayInAngle>().eulerAngle = {0, 0, 15};
  // The turning parent alone would carry the label to 70 degrees. To stay at 15 in the world it
  // has to turn back by 55 relative to the wheel.
  wheel.GetTransform().SetRotation(70);
  eng::FrameRunner::Run(1);
  EXPECT_NEAR(label.GetTransform().Rotation(), 15.0f, 1e-4f);
}

TEST_F(SceneToolsTest, RotaterTurnsByItsSpeedInFixedSteps) {
  eng::Object& object = eng::GetWorld().CreateObject("Spinner");
  auto& rotater = object.AddComponent<Rotater>();
  rotater.SetSpeed(0.25f);  // a quarter turn per second
  eng::FrameRunner::Run(50, 0.02f);  // one second, one fixed step of 0.02 s per frame
  // A quarter turn per second is 90 degrees, or 1.8 per step of 0.02 s. The tolerance is that one
  // step, in case the first or last one falls outside the run.
  EXPECT_NEAR(object.GetTransform().LocalRotation(), 90.0f, 1.8f);

  rotater.StopRotate();
  const float held = object.GetTransform().LocalRotation();
  eng::FrameRunner::Run(25, 0.02f);
  // Compared exactly, since a stopped rotater must not add even a rounding error.
  EXPECT_EQ(object.GetTransform().LocalRotation(), held);

  rotater.StartRotate();
  rotater.SetSpeed(-1);
  eng::FrameRunner::Run(10, 0.02f);  // a fifth of a turn back
  // At -1 turn per second each step is 7.2 degrees, so ten steps make 72 backwards, again give or
  // take one step.
  EXPECT_NEAR(object.GetTransform().LocalRotation(), held - 72.0f, 7.2f);
}

TEST_F(SceneToolsTest, DisableRendererOnStartSwitchesTheRendererOff) {
  eng::Object& object = eng::GetWorld().CreateObject("Marker");
  auto& sprite = object.AddComponent<eng::SpriteRenderer>();
  object.AddComponent<DisableRendererOnStart>();
  // The renderer stays on until the component starts, which happens in the first frame.
  EXPECT_TRUE(sprite.Enabled());
  eng::FrameRunner::Run(1);
  EXPECT_FALSE(sprite.Enabled());
}

TEST(FPSDisplayFormatTest, ShowsMillisecondsAndWholeFramesPerSecond) {
  EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::Format(0.05f), "50.0 ms (20 fps)");
  // A frame time of zero, as before the first frame, must give 0 fps and not a division by zero.
  EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (0 fps)");
}

TEST_F(SceneToolsTest, FPSDisplaySmoothsTheFrameTimeIntoAYellowTopLeftLabel) {
  // Set to another rate first, so that the 60 below can only come from adding the component.
  eng::Time::SetTargetFrameRate(30);
  eng::Object& object = eng::GetWorld().CreateObject("Fps");
  auto& fps = object.AddComponent<FPSDisplay>();
  EXPECT_EQ(eng::Time::TargetFrameRate(), 60);

  eng::FrameRunner::Run(1, 0.02f);
  EXPECT_NEAR(fps.SmoothedFrameTime(), 0.002f, 1e-6f);  // a tenth of the way from 0
  // Each frame closes a tenth of the remaining gap, so after 200 more frames the value has
  // practically reached 0.02.
  eng::FrameRunner::Run(200, 0.02f);
  EXPECT_NEAR(fps.SmoothedFrameTime(), 0.02f, 1e-5f);

  eng::UIText* label = fps.Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "20.0 ms (50 fps)");
  EXPECT_EQ(label->GetColor(), (eng::Color{1, 1, 0, 1}));
  // Integer division on the 960-pixel height: 1920 / 50 gives a font size of 38, and 1920 / 100
  // below gives a label height of 19.
  EXPECT_FLOAT_EQ(label->FontSize(), 960 * 2 / 50);
  const eng::Rect onScreen = label->GetObject().GetComponent<eng::UIRect>()->ScreenRect();
  EXPECT_NEAR(onScreen.x, 0, 0.01f);
  EXPECT_NEAR(onScreen.y, 0, 0.01f);
  EXPECT_NEAR(onScreen.w, 540, 0.01f);
  EXPECT_NEAR(onScreen.h, 960 * 2 / 100, 0.01f);

  object.SetActive(false);  // the overlay hides with it
  EXPECT_FALSE(label->GetObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace toolkit_test
