/*
 * Checks the camera's conversions between viewport, screen and world coordinates, the choice of
 * the main camera, and the tween of the view size. Viewport coordinates run from (0, 0) at the
 * bottom left to (1, 1) at the top right, while screen pixels start at the top left.
 */
#include "PresentFixture.h"

namespace eng::test {
namespace {

using CameraMaths = PresentFixture;

struct AspectCase {
  int width, height;
  // Half-height times aspect: 540 / 960 gives 4.5, 1200 / 1600 gives 6 and 1000 / 500 gives 16.
  float halfWidth;  // for an orthographic half-height of 8
};

TEST_F(CameraMaths, ViewportCornersLandOnTheViewEdgesForEachAspect) {
  const AspectCase cases[] = {{540, 960, 8 * 9.0f / 16.0f}, {1200, 1600, 8 * 0.75f}, {1000, 500, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Open resets the engine and points camera at a new object, so nothing from the previous case
    // may be kept.
    Open(c.width, c.height, 8);
    // Off the origin, so that a conversion that ignores the camera's position fails.
    camera->GetTransform().SetPosition({1, 2, -10});
    EXPECT_NEAR(camera->Aspect(), float(c.width) / c.height, 1e-6f);
    EXPECT_NEAR(camera->VisibleWidth(), 2 * c.halfWidth, 1e-4f);
    EXPECT_FLOAT_EQ(camera->VisibleHeight(), 16);

    const Vec3 bottomLeft = camera->ViewportToWorld({0, 0}), topRight = camera->ViewportToWorld({1, 1});
    EXPECT_NEAR(bottomLeft.x, 1 - c.halfWidth, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, 2 - 8, 1e-4f);
    EXPECT_NEAR(topRight.x, 1 + c.halfWidth, 1e-4f);
    EXPECT_NEAR(topRight.y, 2 + 8, 1e-4f);
    EXPECT_EQ(bottomLeft.z, 0);
    const Vec3 centre = camera->ViewportToWorld({0.5f, 0.5f});
    EXPECT_NEAR(centre.x, 1, 1e-5f);
    EXPECT_NEAR(centre.y, 2, 1e-5f);

    // Screen pixels: top-left corner is the view's top-left, y grows downwards.
    const Vec2 topLeftPx = camera->WorldToScreen({1 - c.halfWidth, 10, 0});
    EXPECT_NEAR(topLeftPx.x, 0, 1e-3f);
    EXPECT_NEAR(topLeftPx.y, 0, 1e-3f);
    const Vec3 fromBottomRight = camera->ScreenToWorld({float(c.width), float(c.height)});
    EXPECT_NEAR(fromBottomRight.x, 1 + c.halfWidth, 1e-4f);
    EXPECT_NEAR(fromBottomRight.y, -6, 1e-4f);
    const Vec2 round = camera->WorldToViewport(camera->ViewportToWorld({0.25f, 0.8f}));
    EXPECT_NEAR(round.x, 0.25f, 1e-5f);
    EXPECT_NEAR(round.y, 0.8f, 1e-5f);
  }
}

TEST_F(CameraMaths, MainIsTheFirstActiveMainCamera) {
  Object& second = GetWorld().CreateObject("Second");
  Camera& other = second.AddComponent<Camera>();
  // Both cameras are active and marked main; the one created first wins.
  EXPECT_EQ(Camera::Main(), camera);
  camera->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &other);
  other.SetMain(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->GetObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraMaths, OrthographicSizeTweensAndStaysPositive) {
  camera->SetOrthographicSize(12);
  DOOrthoSize(*camera, 6, 0.5f).SetEase(Ease::Linear);
  FrameRunner::RunSeconds(0.25f);
  // Halfway from 12 to 6 is 9. The size changes by 12 units a second, so the tolerance allows for
  // about 0.02 s of frame stepping.
  EXPECT_NEAR(camera->OrthographicSize(), 9, 0.25f);
  FrameRunner::RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6);
  EXPECT_EQ(TweenSystem::Instance().CountTarget(camera), 0u);

  camera->SetOrthographicSize(-3);  // a zero or negative view would divide by zero
  EXPECT_GT(camera->OrthographicSize(), 0);
}

}  // namespace
}  // namespace eng::test
