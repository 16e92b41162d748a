/*
 * Drives the transform tween shortcuts on a ball parented to an object at x = 10, so world and
 * local results differ and a mix-up of the two spaces shows. Each test starts tweens, steps them
 * by hand with Frame and compares the transform at chosen moments. The later tests cover how
 * tweens end early, by a kill or by the destruction of their object.
 */
#include "engine/core/TransformTweens.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/Near.h"

namespace {

using eng::Object;
using eng::TweenSystem;
using eng::Vec3;

class TransformTweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    TweenSystem::Instance().Clear();
    parent = &eng::GetWorld().CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    ball = &eng::GetWorld().CreateObject("ball", parent);
    ball->GetTransform().SetLocalPosition({1, 1, 0});
  }
  void TearDown() override {
    TweenSystem::Instance().Clear();
    eng::Engine::Reset();
  }
  // Tween frames only: the tests look at the tweens, not the rest of the frame.
  static void Frame(float dt) {
    // Update takes no time step, so the clock has to move first for the tweens to see dt.
    eng::Time::Advance(dt);
    TweenSystem::Instance().Update();
  }

  Object* parent = nullptr;
  Object* ball = nullptr;
};

TEST_F(TransformTweensTest, MoveTweensWorkInWorldOrLocalSpace) {
  eng::Transform& t = ball->GetTransform();
  // The ball starts at world (11, 1), its local (1, 1) plus the parent's 10, so halfway is (12,
  // 3).
  eng::DOMove(t, {13, 5, 0}, 0.2f).SetEase(eng::Ease::Linear);
  Frame(0.1f);
  EXPECT_TRUE(test::Near(t.Position(), {12, 3, 0}));
  Frame(0.1f);
  EXPECT_TRUE(test::Near(t.Position(), {13, 5, 0}));
  EXPECT_TRUE(test::Near(t.LocalPosition(), {3, 5, 0}));

  eng::DOLocalMove(t, {0, 0, 0}, 0.2f).SetEase(eng::Ease::InSine);
  Frame(0.2f);
  EXPECT_TRUE(test::Near(t.LocalPosition(), {0, 0, 0}));
  EXPECT_TRUE(test::Near(t.Position(), {10, 0, 0}));
}

TEST_F(TransformTweensTest, ScaleAndRotate) {
  eng::Transform& t = ball->GetTransform();
  t.SetLocalScale({1, 1, 3});
  // The single-number overload drives x and y only: 1 to 0.8 is 0.9 at half time. The Vec3
  // overload further down sets z as well.
  eng::DOScale(t, 0.8f, 0.1f).SetEase(eng::Ease::Linear);
  Frame(0.05f);
  EXPECT_TRUE(test::Near(t.LocalScale(), {0.9f, 0.9f, 3}));
  Frame(0.05f);
  EXPECT_TRUE(test::Near(t.LocalScale(), {0.8f, 0.8f, 3}));  // depth scale untouched
  eng::DOScale(t, Vec3{2, 3, 1}, 0.1f);
  Frame(0.1f);
  EXPECT_TRUE(test::Near(t.LocalScale(), {2, 3, 1}));

  parent->GetTransform().SetLocalRotation(30);
  // The target is not wrapped to the nearest equal angle: 30 to 390 passes 210 at half time and
  // ends at local 390 - 30 = 360, which the transform keeps as 360 rather than 0.
  eng::DORotate(t, 390, 0.2f).SetEase(eng::Ease::Linear);  // from 30 in the world: a full turn
  Frame(0.1f);
  EXPECT_NEAR(t.Rotation(), 210, 1e-3f);
  Frame(0.1f);
  EXPECT_NEAR(t.LocalRotation(), 360, 1e-3f);
  eng::DOLocalRotate(t, 0, 0.1f);
  Frame(0.1f);
  EXPECT_NEAR(t.LocalRotation(), 0, 1e-3f);
}

TEST_F(TransformTweensTest, PathFollowsInWorldSpaceAndTurnsToFaceTravel) {
  eng::Transform& t = ball->GetTransform();
  eng::BezierPath path;
  path.Add({10, 0, 0}, {10, -1, 0}, {10, 2, 0});
  path.Add({14, 2, 0}, {14, 3, 0}, {14, 1, 0});
  int ends = 0;
  eng::DOPath(t, path, 0.3f, true).OnComplete([&] { ++ends; });
  Frame(0.15f);
  // Path points are world positions. Were they taken as local, the parent would shift the ball by
  // another 10. Time maps linearly to the path parameter, so 0.15 of 0.3 s is 0.5, the point (12,
  // 2.125).
  EXPECT_TRUE(test::Near(t.Position(), path.Evaluate(0.5f)));
  EXPECT_NEAR(t.Rotation(), eng::FacingDegrees(path.Tangent(0.5f)), 1e-2f);
  Frame(0.15f);
  EXPECT_TRUE(test::Near(t.Position(), {14, 2, 0}));
  EXPECT_NEAR(t.Rotation(), -90, 1e-2f);  // lands coming straight down
  EXPECT_EQ(ends, 1);

  eng::DOPath(t, path, 0.3f);  // without facing, the rotation stays
  // Set after the tween was started, so any rotation it wrote during the next frame would replace
  // the 12.
  t.SetRotation(12);
  Frame(0.15f);
  EXPECT_NEAR(t.Rotation(), 12, 1e-3f);
}

TEST_F(TransformTweensTest, KillingByTheObjectStopsEveryShortcut) {
  eng::Transform& t = ball->GetTransform();
  int completed = 0;
  eng::DOMove(t, {0, 0, 0}, 1).OnComplete([&] { ++completed; });
  eng::DOScale(t, 2.0f, 1).OnComplete([&] { ++completed; });
  eng::DORotate(t, 90, 1).OnComplete([&] { ++completed; });
  eng::DOPath(t, eng::BezierPath({{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1, 0, 0}, {2, 0, 0}}}), 1, true);
  // The tweens are filed under the object although the calls take its transform, and a path that
  // also turns the ball still counts as one.
  EXPECT_EQ(TweenSystem::Instance().CountTarget(ball), 4u);
  TweenSystem::Instance().KillTarget(ball);
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
  EXPECT_EQ(completed, 0);

  eng::DOMove(t, {20, 0, 0}, 1).OnComplete([&] { ++completed; });
  // With true, the kill finishes the tween first: the ball jumps to the end value and OnComplete
  // runs. KillTarget above did neither.
  eng::DOKill(t, true);
  EXPECT_TRUE(test::Near(t.Position(), {20, 0, 0}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TransformTweensTest, DestroyingTheObjectDropsItsTweens) {
  int completed = 0;
  eng::DOMove(ball->GetTransform(), {0, 0, 0}, 1).OnComplete([&] { ++completed; });
  eng::DOScale(parent->GetTransform(), 2.0f, 1).OnComplete([&] { ++completed; });
  Frame(0.1f);
  eng::GetWorld().DestroyImmediate(*parent);  // the child ball goes with it
  Frame(0.1f);
  // Goes past the 1 s both tweens would have needed, so a survivor would have completed by now.
  Frame(1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

}  // namespace
