#include "engine/core/BezierPath.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/Near.h"

namespace {

using eng::BezierPath;
using eng::TweenSystem;
using eng::Vec3;

// Two segments: up and over from (0,0) to (4,3) leaving straight up, then on to (8,0) leaving
// sideways and arriving from straight above.
BezierPath TwoSegments() {
  BezierPath path;
  path.Add({0, 0, 0}, {0, -1, 0}, {0, 3, 0});
  path.Add({4, 3, 0}, {2, 3, 0}, {6, 3, 0});
  path.Add({8, 0, 0}, {8, 1, 0}, {8, -1, 0});
  return path;
}

class PathFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::Reset();
    TweenSystem::Instance().Clear();
  }
  void TearDown() override { TweenSystem::Instance().Clear(); }
  static void Frame(float dt) {
    eng::Time::Advance(dt);
    TweenSystem::Instance().Update();
  }

  Vec3 position{-1, -1, -1};
  float rotation = -999;
  int ends = 0;
};

TEST(BezierPath, EachSegmentTakesAnEqualShareOfTheParameter) {
  const BezierPath path = TwoSegments();
  EXPECT_EQ(path.SegmentCount(), 2u);
  EXPECT_TRUE(test::Near(path.Evaluate(0), {0, 0, 0}));
  EXPECT_TRUE(test::Near(path.Evaluate(0.5f), {4, 3, 0}));
  EXPECT_TRUE(test::Near(path.Evaluate(1), {8, 0, 0}));
  // Middle of the first segment: (p0 + 3 out0 + 3 in1 + p1) / 8 = ((0,0) + (0,9) + (6,9) + (4,3)) / 8.
  EXPECT_TRUE(test::Near(path.Evaluate(0.25f), {1.25f, 2.625f, 0}));
  // Middle of the second: ((4,3) + (18,9) + (24,3) + (8,0)) / 8.
  EXPECT_TRUE(test::Near(path.Evaluate(0.75f), {6.75f, 1.875f, 0}));
  // Outside [0, 1] stays on the ends.
  EXPECT_TRUE(test::Near(path.Evaluate(-1), {0, 0, 0}));
  EXPECT_TRUE(test::Near(path.Evaluate(2), {8, 0, 0}));
}

TEST(BezierPath, TangentFollowsTheHandles) {
  const BezierPath path = TwoSegments();
  EXPECT_NEAR(eng::FacingDegrees(path.Tangent(0)), 90, 1e-3f);     // leaves straight up
  EXPECT_NEAR(eng::FacingDegrees(path.Tangent(0.5f)), 0, 1e-3f);   // the second segment leaves along +x
  EXPECT_NEAR(eng::FacingDegrees(path.Tangent(1)), -90, 1e-3f);    // arrives from above
  EXPECT_TRUE(test::Near(path.Tangent(0), {0, 9, 0}));                          // 3 (out0 - p0) per segment
}

TEST(BezierPath, AHandleOnItsPointStillGivesADirection) {
  BezierPath path;
  path.Add({0, 0, 0}, {0, 0, 0}, {0, 0, 0});  // no outgoing pull at all
  path.Add({4, 0, 0}, {4, 4, 0}, {4, 0, 0});
  // The curve starts towards the next handle, (4, 4): 45 degrees.
  EXPECT_NEAR(eng::FacingDegrees(path.Tangent(0)), 45, 0.5f);
}

TEST(BezierPath, DegeneratePaths) {
  BezierPath empty;
  EXPECT_TRUE(test::Near(empty.Evaluate(0.5f), {0, 0, 0}));
  EXPECT_TRUE(test::Near(empty.Tangent(0.5f), {0, 0, 0}));
  BezierPath single;
  single.Add({2, 3, 0}, {2, 2, 0}, {2, 4, 0});
  EXPECT_TRUE(test::Near(single.Evaluate(0.7f), {2, 3, 0}));
  EXPECT_EQ(single.SegmentCount(), 0u);
}

TEST_F(PathFollowerTest, MovesAlongThePathLinearlyInTimeAndFacesItsTravel) {
  eng::FollowPath(TwoSegments(), [this](Vec3 p) { position = p; }, 0.3f, [this](float degrees) { rotation = degrees; })
      .OnComplete([this] { ++ends; });
  Frame(0.075f);  // a quarter of the time: middle of the first segment
  EXPECT_TRUE(test::Near(position, {1.25f, 2.625f, 0}));
  Frame(0.075f);  // half the time: the middle point
  EXPECT_TRUE(test::Near(position, {4, 3, 0}));
  EXPECT_NEAR(rotation, 0, 1e-2f);
  EXPECT_EQ(ends, 0);
  Frame(0.2f);  // past the end lands on it
  EXPECT_TRUE(test::Near(position, {8, 0, 0}));
  EXPECT_NEAR(rotation, -90, 1e-2f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

TEST_F(PathFollowerTest, IsStoppedByItsTargetLikeAnyTween) {
  int ball = 0;
  eng::FollowPath(TwoSegments(), [this](Vec3 p) { position = p; }, 0.3f).SetTarget(&ball).OnComplete([this] {
    ++ends;
  });
  Frame(0.15f);
  TweenSystem::Instance().KillTarget(&ball);
  Frame(0.3f);
  EXPECT_TRUE(test::Near(position, {4, 3, 0}));
  EXPECT_EQ(rotation, -999);  // no rotation setter given
  EXPECT_EQ(ends, 0);
}

TEST_F(PathFollowerTest, AnEmptyPathIsLoggedAndStillEndsOnTime) {
  eng::LogCapture log;
  eng::FollowPath(BezierPath{}, [this](Vec3 p) { position = p; }, 0.3f).OnComplete([this] { ++ends; });
  EXPECT_TRUE(log.ContainsFragment("no points"));
  Frame(0.3f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(test::Near(position, {-1, -1, -1}));
}

}  // namespace
