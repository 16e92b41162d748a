/*
 * Steps the engine clock while balls lift, fly, drop and land, and checks times, positions and
 * draw state on the way. The tapped moves follow one pattern: a first tap lifts the ball, 12
 * frames let the lift end, a second tap starts the flight and Settle gives the balls time to come
 * to rest. Functions put into the balls' and tubes' view hooks record landings, completion, facing
 * and draw order as they occur. FlightPath checks only the curve's points and handles and needs no
 * board.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Time.h"
#include "engine/core/TransformTweens.h"

using namespace testing_board;
using eng::Vec3;

namespace {

class MotionTest : public BoardTest {};

// Landing cues and completion effects of a three-ball move, timed on the engine clock.
TEST_F(MotionTest, ThreeBallsLandATenthApartAndTheTubeCompletesAfterTheLast) {
  Build({{0, 1, 1, 1}, {0, 0, 0, 0}});  // all three 1s of the level in tube 0
  std::vector<double> landings;
  for (auto* t : tubes_)
    for (auto* b : t->balls)
      b->view.playInsert = [&](nGameplay::Ball&, float pitch, float volume) {
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.0f);
        EXPECT_GE(volume, 0.9f);
        EXPECT_LE(volume, 1.0f);
        landings.push_back(eng::Time::TimeSinceStart());
      };
  std::vector<double> completions;
  tube(1).view.playCompleteFx = [&](nGameplay::Tube&, eng::Color) { completions.push_back(eng::Time::TimeSinceStart()); };

  Tap(0);
  eng::FrameRunner::Run(12);  // the lift ends
  // Drops whatever was recorded before the second tap, so that only the three flights are counted
  // and landings[0] is the first of them.
  landings.clear();
  const double tapTime = eng::Time::TimeSinceStart();
  Tap(1);
  Settle(1.0f);
  ASSERT_EQ(landings.size(), 3u);
  // The landings fall 0.3, 0.4 and 0.5 seconds after the tap; the completion must share the time
  // of the third.
  EXPECT_NEAR(landings[0] - tapTime, 0.3, 0.02);
  EXPECT_NEAR(landings[1] - landings[0], 0.1, 0.02);
  EXPECT_NEAR(landings[2] - landings[1], 0.1, 0.02);
  ASSERT_EQ(completions.size(), 1u) << "only the topmost ball's landing completes the tube";
  EXPECT_NEAR(completions[0], landings[2], 1e-6);
  EXPECT_FALSE(nGameplay::BallAnimateManager::Animating());
}

TEST_F(MotionTest, FlightsRegisterWhileTheyFly) {
  Build({{0, 1}, {0, 0}});
  Tap(0);
  eng::FrameRunner::Run(12);
  Tap(1);
  eng::FrameRunner::Run(2);
  EXPECT_TRUE(nGameplay::BallAnimateManager::Animating());
  Settle(0.5f);
  EXPECT_FALSE(nGameplay::BallAnimateManager::Animating());
  EXPECT_FALSE(tube(1).GetPeekBall()->IsBallMoving);
}

TEST_F(MotionTest, TappingAgainWhileLiftingDropsFromWhereTheBallIs) {
  Build({{0, 1}, {0, 0}});
  Tap(0);
  eng::FrameRunner::Run(3);
  nGameplay::Ball* ball = tube(0).GetPeekBall();
  const float midLift = ball->GetTransform().Position().y;
  EXPECT_GT(midLift, 0.0f);
  Tap(0);
  eng::FrameRunner::Run(1);
  EXPECT_LE(ball->GetTransform().Position().y, midLift + 1e-4f) << "the drop starts where the lift stopped";
  Settle(0.5f);
  EXPECT_NEAR(ball->GetTransform().LocalPosition().y, 0, 1e-4);
  EXPECT_FALSE(ball->IsBallMoving);
}

// A motion that replaces a flight starts from an upright picture at the rest draw order; only
// a flight raises it again.
TEST_F(MotionTest, AMotionThatCutsAFlightShortStartsUprightAtTheRestOrder) {
  Build({{0, 1, 1}, {0, 0, 0}});
  nGameplay::Ball* ball = tube(0).GetPeekBall();
  float facing = 0;
  std::vector<int> orders;
  ball->view.setFacing = [&](nGameplay::Ball&, float degrees) { facing = degrees; };
  // Records every call, not just the last value, so the cases can demand that a new flight first
  // goes back to the rest order and then rises again.
  ball->view.setDrawOrder = [&](nGameplay::Ball&, int order) { orders.push_back(order); };
  const int rest = nGameplay::Ball::kRestDrawOrder, flight = nGameplay::Ball::kFlightDrawOrder;
  struct Case {
    const char* name;
    std::function<void()> start;
    std::vector<int> orders;
  };
  const Case cases[] = {
      {"drop", [&] { ball->MoveToBot(); }, {rest}},
      {"lift", [&] { ball->MoveToTop(); }, {rest}},
      {"flight", [&] { ball->MoveToNewTubeFromBot(&tube(1)); }, {rest, flight}},
  };
  for (const Case& c : cases) {
    ball->MoveToNewTubeFromBot(&tube(1));
    eng::FrameRunner::Run(6);
    ASSERT_NE(facing, 0.0f) << c.name << ": in the air the picture faces its travel";
    ASSERT_EQ(ball->DrawOrder(), flight) << c.name;
    // Forgets the calls of the flight being cut; only those made by start() are compared. No frame
    // runs before the checks, so the reset has to happen inside the call.
    orders.clear();
    c.start();
    EXPECT_EQ(facing, 0.0f) << c.name;
    EXPECT_EQ(orders, c.orders) << c.name;
    EXPECT_EQ(ball->DrawOrder(), c.orders.back()) << c.name;
    Settle(0.6f);
  }
}

// The board slides under flying balls (a tube added, the window resized): each flight still ends
// on the slot where its tube stands at the end, without a jump on the way.
TEST_F(MotionTest, BallsLandOnTheirSlotsWhenTheTubesSlideDuringTheFlight) {
  Build({{0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  Tap(0);
  eng::FrameRunner::Run(12);
  Tap(2);  // the lifted ball flies from the top, the other from inside its tube
  // The target tube lists both balls as soon as the tap is handled, while they are still in the
  // air.
  std::vector<nGameplay::Ball*> flying(tube(2).balls.begin(), tube(2).balls.end());
  ASSERT_EQ(flying.size(), 2u);
  std::vector<Vec3> last;
  for (auto* b : flying) last.push_back(b->GetTransform().Position());
  std::vector<float> landingStep(flying.size(), -1);
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 4) {
      // Both ends move, by different amounts, while the first ball is in the air.
      eng::DOMove(tube(2).GetTransform(), tube(2).GetTransform().Position() + Vec3{3, -1, 0}, 0.15f);
      eng::DOMove(tube(0).GetTransform(), tube(0).GetTransform().Position() + Vec3{-2, 0, 0}, 0.15f);
    }
    // Read before the frame is run: a ball that was moving here and is not afterwards landed in
    // this very frame, and the distance it covered in it is kept.
    std::vector<bool> wasMoving;
    for (auto* b : flying) wasMoving.push_back(b->IsBallMoving);
    eng::FrameRunner::Run(1);
    for (size_t i = 0; i < flying.size(); ++i) {
      const Vec3 now = flying[i]->GetTransform().Position();
      if (wasMoving[i] && !flying[i]->IsBallMoving) landingStep[i] = (now - last[i]).Length();
      last[i] = now;
    }
  }
  for (size_t i = 0; i < flying.size(); ++i) {
    nGameplay::Ball* b = flying[i];
    EXPECT_FALSE(b->IsBallMoving);
    EXPECT_EQ(b->GetTransform().LocalPosition(), Vec3(0, 0, 0)) << "at rest a ball sits at its slot's origin";
    const Vec3 slot = b->GetObject().Parent()->GetTransform().Position();
    EXPECT_LT((b->GetTransform().Position() - slot).Length(), 1e-4f);
    EXPECT_GE(landingStep[i], 0.0f) << "ball " << i << " landed while watched";
    // The target tube slides by (3, -1), about 3.16 units. A ball that flew to the old place and
    // was then put on its slot would cover about that much in one frame, far above 0.6.
    EXPECT_LT(landingStep[i], 0.6f) << "ball " << i << " glides onto its slot instead of jumping there";
  }
}

struct PathCase {
  const char* name;
  Vec3 sourceTop, targetTop;
  bool corner;  // the first segment's handles meet at the arc corner
  Vec3 expectedCorner;
};

TEST(FlightPath, HandlesFollowTheArcCornerRule) {
  const Vec3 v{0, 1, 0}, w{0, 0.1f, 0};
  // Tops 0.5 apart count as the same height here, tops 3 apart do not. The corner takes x from the
  // lower top and y from the higher: from (0, 8) to (4, 5) it is (4, 8), from (0, 5) to (4, 8) it
  // is (0, 8).
  const PathCase cases[] = {
      {"same height", {0, 5, 0}, {4, 5.5f, 0}, false, {}},
      {"lower target", {0, 8, 0}, {4, 5, 0}, true, {4, 8, 0}},
      {"higher target", {0, 5, 0}, {4, 8, 0}, true, {0, 8, 0}},
  };
  for (const auto& c : cases) {
    const Vec3 slot = c.targetTop - Vec3{0, 4, 0};
    auto path = nGameplay::Ball::FlightFromTop(c.sourceTop, c.targetTop, slot, v, w);
    ASSERT_EQ(path.Points().size(), 3u) << c.name;
    const auto& p0 = path.Points()[0];
    const auto& p1 = path.Points()[1];
    EXPECT_EQ(p0.position, c.sourceTop) << c.name;
    EXPECT_EQ(p0.inHandle, c.sourceTop - v) << c.name;
    EXPECT_EQ(p1.outHandle, c.targetTop - v) << c.name;
    EXPECT_EQ(path.Points()[2].position, slot) << c.name;
    if (c.corner) {
      EXPECT_EQ(p0.outHandle, c.expectedCorner) << c.name;
      EXPECT_EQ(p1.inHandle, c.expectedCorner) << c.name;
    } else {
      // Without a corner both handles point straight up: (0, 5) gives (0, 7) and (4, 5.5) gives
      // (4, 6.5).
      EXPECT_EQ(p0.outHandle, c.sourceTop + Vec3(0, 2, 0)) << c.name;
      EXPECT_EQ(p1.inHandle, c.targetTop + v) << c.name;
    }
    // A flight from inside puts its starting slot before the source top, hence four points instead
    // of three.
    auto inside = nGameplay::Ball::FlightFromInside(slot, c.sourceTop, c.targetTop, slot, v, w);
    ASSERT_EQ(inside.Points().size(), 4u) << c.name;
    EXPECT_EQ(inside.Points()[0].outHandle, slot + w) << c.name;
    EXPECT_EQ(inside.Points()[1].position, c.sourceTop) << c.name;
  }
}

}  // namespace
