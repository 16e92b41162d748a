/*
 * Holds the math helpers to fixed answers where simple formulas go wrong: ties, the limits of int,
 * NaN and infinity, empty ranges and steps of zero time. Most tests compare single calls or tables
 * of cases with known results. The SmoothDamp tests differ in that the function keeps its state in
 * the velocity reference, so a test passes the same variable from frame to frame and sets it anew
 * before an unrelated call.
 */
#include "framework/utilities/Math.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>

namespace {

using namespace Vantor::Math;

struct RoundCase {
  double value;
  double expected;
};

// Half to even: ties go to the even neighbour in both directions, everything else to the
// nearest whole number.
TEST(MathRound, TiesGoToTheEvenNeighbour) {
  // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
  // give 1 for it. The expected -0 compares equal to 0, so the sign of a zero result is not
  // checked.
  const RoundCase cases[] = {
      {0.5, 0},     {1.5, 2},       {2.5, 2},         {3.5, 4},          {-0.5, -0},
      {-1.5, -2},   {-2.5, -2},     {-3.5, -4},       {2.4999, 2},       {2.5001, 3},
      {-2.5001, -3}, {-0.4999, 0},  {0.49999999999999994, 0},              {-0.5000000000000001, -1},
      {1e15 + 0.5, 1e15},           {1e15 + 1.5, 1e15 + 2},                {-1e15 - 0.5, -1e15},
      {9007199254740993.0, 9007199254740992.0},  // beyond 2^53: already whole
      {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << "Round(" << c.value << ")";
}

TEST(MathRound, FloatsIntsAndVectorsRoundTheSameWay) {
  // 16777216 is 2^24, from where on a float has no fraction left to round.
  const float cases[][2] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {16777216.0f, 16777216.0f}, {0.49999997f, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c[0]), c[1]) << c[0];
    EXPECT_EQ(RoundToInt(c[0]), int(c[1])) << c[0];
  }
  EXPECT_EQ(Round(eng::Vec2{0.5f, 1.5f}), (eng::Vec2{0, 2}));
  EXPECT_EQ(Round(eng::Vec3{-0.5f, -1.5f, 2.6f}), (eng::Vec3{0, -2, 3}));
}

TEST(MathRound, IgnoresTheProcessorRoundingMode) {
  // The rounding mode belongs to the whole thread, so it is put back at the end; otherwise later
  // tests would calculate under it.
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const double tie = 2.5, below = -1.5;
  // A rounding that follows the mode would answer 3 here and -1 for the next value.
  EXPECT_EQ(Round(tie), 2);
  EXPECT_EQ(Round(below), -2);
  std::fesetround(saved);
}

TEST(MathRound, WithDigitsRoundsTheScaledValueHalfToEven) {
  struct DigitsCase {
    double value;
    int digits;
    double expected;
  };
  // The tie is decided after scaling: 0.125 with two digits becomes 12.5, goes to the even 12 and
  // comes back as 0.12, while 0.375 becomes 37.5 and goes to 38.
  const DigitsCase cases[] = {
      {0.125, 2, 0.12},    {0.375, 2, 0.38},   {-0.125, 2, -0.12}, {2.5, 0, 2},     {1.25, 1, 1.2},
      {1.35, 1, 1.4},      {123.456, 2, 123.46}, {1e300, 2, 1e300}, {1e17 + 16, 3, 1e17 + 16},
      {0.5, -3, 0},        // digits below 0 read as 0
      {1.0000000000000002, 99, 1.0},  // digits above 15 read as 15
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Round(c.value, c.digits), c.expected) << "Round(" << c.value << ", " << c.digits << ")";
  EXPECT_FLOAT_EQ(Round(0.125f, 2), 0.12f);
  EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
  EXPECT_EQ(Round(INFINITY), INFINITY);
}

TEST(MathRound, IntConversionsSaturateInsteadOfOverflowing) {
  // Converting a float beyond the int range is undefined in C++, so the value has to be limited
  // before the cast. NaN lies on neither side and answers 0.
  EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(RoundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(RoundToInt(NAN), 0);
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
  EXPECT_EQ(CeilToInt(INFINITY), INT_MAX);
}

TEST(MathApproximately, ScalesWithTheValuesAndHasAFloorNearZero) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  // The tolerance grows with the values: a gap of 0.5 passes at a million, while a gap of 0.00001
  // fails at 1.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  // Next to 0 a relative tolerance shrinks to nothing, so a small fixed one has to take over.
  EXPECT_TRUE(Approximately(0.0f, Epsilon()));
  EXPECT_FALSE(Approximately(0.0f, 1e-30f));
  EXPECT_GT(Epsilon(), 0.0f);
}

// A critically damped approach: it gets there and never passes the target on the way.
TEST(MathSmoothDamp, SettlesOnTheTargetWithoutOvershoot) {
  for (const float target : {10.0f, -10.0f}) {
    float value = 0, velocity = 0;
    bool passed = false;
    // 600 frames of 1/60 are ten seconds, long against a smooth time of 0.3, so the value has time
    // to settle.
    for (int frame = 0; frame < 600; ++frame) {
      value = SmoothDamp(value, target, velocity, 0.3f, kInfinity, 1.0f / 60);
      passed = passed || (target > 0 ? value > target : value < target);
    }
    EXPECT_FALSE(passed) << target;
    EXPECT_NEAR(value, target, 1e-5f);
    EXPECT_NEAR(velocity, 0.0f, 1e-4f);
  }
}

TEST(MathSmoothDamp, AStepThatWouldPassTheTargetLandsOnIt) {
  float velocity = 100;  // far too fast: the spring would carry it past
  EXPECT_EQ(SmoothDamp(0, 1, velocity, 0.1f, kInfinity, 0.1f), 1.0f);
  // The speed must be cleared on landing, or the next step would carry the value past the target.
  EXPECT_EQ(velocity, 0.0f);
  velocity = -100;  // from above
  EXPECT_EQ(SmoothDamp(1, 0, velocity, 0.1f, kInfinity, 0.1f), 0.0f);
  EXPECT_EQ(velocity, 0.0f);
  velocity = 5;  // on the target already: moving off would pass it
  EXPECT_EQ(SmoothDamp(2, 2, velocity, 0.3f, kInfinity, 1.0f / 60), 2.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(MathSmoothDamp, MaxSpeedLimitsTheStepAndTinySmoothTimesStayFinite) {
  float velocity = 0;
  const float moved = SmoothDamp(0, 1000, velocity, 1.0f, 5.0f, 0.1f);
  EXPECT_GT(moved, 0.0f);
  // At most 5 units a second for 0.1 seconds is half a unit, plus a little room for rounding.
  EXPECT_LE(moved, 5.0f * 0.1f + 1e-4f);

  velocity = 0;
  // A smooth time of 0 would mean a division by zero if it were used as it is.
  const float snapped = SmoothDamp(0, 1, velocity, 0.0f, kInfinity, 1.0f / 60);
  EXPECT_TRUE(std::isfinite(snapped));
  EXPECT_TRUE(std::isfinite(velocity));

  velocity = 0;  // no time passes: nothing moves
  EXPECT_EQ(SmoothDamp(3, 7, velocity, 0.2f, kInfinity, 0.0f), 3.0f);
}

TEST(MathSmoothDamp, TheAngleFormTurnsTheShortWay) {
  float value = 3.0f, velocity = 0;
  // The plain difference is -6 rad and the short way is about +0.28. The result isn't wrapped
  // back, so it ends near 3.28.
  for (int frame = 0; frame < 600; ++frame) value = SmoothDampAngle(value, -3.0f, velocity, 0.2f, kInfinity, 1.0f / 60);
  // From 3 rad to -3 rad the short way is up through π: it ends at -3 + 2π.
  EXPECT_NEAR(value, -3.0f + 2 * kPi, 1e-4f);
}

TEST(MathWrap, WrapsIntoTheRangeFromBothSides) {
  // The arguments are value, max and min, and max itself is outside the range, so 10 wraps to 0.
  EXPECT_EQ(Wrap(-1, 10, 0), 9);
  EXPECT_EQ(Wrap(10, 10, 0), 0);
  EXPECT_EQ(Wrap(23, 10, 0), 3);
  EXPECT_EQ(Wrap(-11, 10, 0), 9);
  EXPECT_EQ(Wrap(4, 5, 2), 4);
  // The range 2..5 is 3 long and 1 lies one below its start, so it comes back in at 4.
  EXPECT_EQ(Wrap(1, 5, 2), 4);
  // An empty range has nothing to wrap into and answers its min.
  EXPECT_EQ(Wrap(7, 3, 3), 3);
  EXPECT_EQ(Wrap(INT_MIN, INT_MAX, INT_MIN), INT_MIN);  // the full int range does not overflow
  EXPECT_FLOAT_EQ(Wrap(-0.5f, 2.0f), 1.5f);
  EXPECT_EQ(Wrap(eng::Vec2{-1, 11}, {10, 10}), (eng::Vec2{9, 1}));
}

TEST(MathWrapIndex, FollowsTheWrapMode) {
  struct Case {
    EWrapMode mode;
    int value, max, expected;
  };
  // PingPong over 3 indices runs 0, 1, 2, 1 and repeats every 4 steps, so the ends are not
  // doubled: 5 gives 1. A single index would make that period 0 and has to answer 0 by itself.
  // With INT_MAX indices the period no longer fits in an int, so it needs a wider type.
  const Case cases[] = {
      {EWrapMode::Loop, -1, 3, 2},     {EWrapMode::Loop, 7, 3, 1},      {EWrapMode::Clamp, -4, 3, 0},
      {EWrapMode::Clamp, 9, 3, 2},     {EWrapMode::PingPong, 3, 3, 1},  {EWrapMode::PingPong, 4, 3, 0},
      {EWrapMode::PingPong, 5, 3, 1},  {EWrapMode::PingPong, -1, 3, 1}, {EWrapMode::PingPong, 9, 1, 0},
      {EWrapMode::None, -7, 3, -7},    {EWrapMode::Loop, 5, 0, 0},      {EWrapMode::Clamp, 5, 0, 0},
      {EWrapMode::PingPong, INT_MAX, INT_MAX, INT_MAX - 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapIndex(c.mode, c.value, c.max), c.expected) << int(c.mode) << " " << c.value << " " << c.max;
}

TEST(MathAngles, NormalizeIntoTheHalfOpenRange) {
  // The false asks for degrees; without it the angles are radians. 180 itself is outside the range
  // and becomes -180.
  EXPECT_FLOAT_EQ(NormalizeAngle(180, false), -180);
  EXPECT_FLOAT_EQ(NormalizeAngle(-180, false), -180);
  EXPECT_FLOAT_EQ(NormalizeAngle(190, false), -170);
  EXPECT_FLOAT_EQ(NormalizeAngle(-540, false), -180);
  EXPECT_FLOAT_EQ(NormalizeAngle(725, false), 5);
  EXPECT_FLOAT_EQ(ClampIn360(-90, false), 270);
  EXPECT_FLOAT_EQ(ClampIn360(720, false), 0);
  EXPECT_NEAR(NormalizeAngle(3 * kPi / 2), -kPi / 2, 1e-6f);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10, false), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350, false), -20);
  // The short way from 350 to 10 is +20, so halfway is 360, which is left unwrapped.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f, false), 360);
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 2.0f, false), 370);  // t stops at 1
  // Sweeps many turns in small steps, since rounding could push a result onto the upper end, which
  // must stay excluded.
  for (float angle = -1000; angle < 1000; angle += 0.37f) {
    const float n = NormalizeAngle(angle);
    ASSERT_GE(n, -kPi) << angle;
    ASSERT_LT(n, kPi) << angle;
  }
}

TEST(MathCurves, RepeatPingPongAndTheInverses) {
  EXPECT_FLOAT_EQ(Repeat(-0.5f, 2), 1.5f);
  EXPECT_FLOAT_EQ(Repeat(5, 2), 1);
  EXPECT_EQ(Repeat(5, 0), 0);
  // 3 is one past the length 2, so it has come back down to 1.
  EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(PingPong(-1, 2), 1);
  EXPECT_FLOAT_EQ(Smooth01(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Smoother01(0.25f), 0.103515625f);
  // The curve works on the magnitude and puts the sign back: 4 * (2/4)^2 is 1, so -2 gives -1.
  EXPECT_FLOAT_EQ(Gamma(-2, 4, 2), -1);
  EXPECT_FLOAT_EQ(Gamma(5, 4, 2), 5);  // beyond absmax: unchanged
  // Equal ends would divide by zero, so the safe form answers 0.
  EXPECT_EQ(InverseLerpSafe(3, 3, 7), 0);
  EXPECT_FLOAT_EQ(InverseLerpClamped(0, 10, 15), 1);
  EXPECT_FLOAT_EQ(Remap(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(RemapClamped(-5, 0, 10, 100, 200), 100);
  // Interpolates by factors instead of differences: halfway from 1 to 100 is 10, ten times the
  // start and a tenth of the end.
  EXPECT_FLOAT_EQ(Eerp(1, 100, 0.5f), 10);
  EXPECT_FLOAT_EQ(InverseEerp(1, 100, 10), 0.5f);
  EXPECT_EQ(Clamp(5.0f, 3.0f, 1.0f), 3.0f);  // a reversed range answers its min, never UB
}

}  // namespace
