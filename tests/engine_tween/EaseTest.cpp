/*
 * Runs the easing functions over one shared table that pairs a curve with its value at t = 1/2, so
 * the endpoint, midpoint and name checks cover the same list. Further tests fix what happens to
 * progress outside 0..1, the shape of a few curves between the table's points, and the fallback
 * for unknown names. A curve added to the table is picked up by both loops.
 */
#include "engine/core/Ease.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"

namespace {

using eng::Ease;

struct EaseCase {
  Ease ease;
  float atHalf;  // the curve's value at t = 1/2, worked out by hand from its formula
};

// At 1/2: sine curves give 1 - cos(pi/4), sin(pi/4); power curves 2^-n and 1 - 2^-n; expo
// 2^-5; circ 1 - sqrt(3/4); back 2.70158/8 - 1.70158/4; elastic 2^-5 * sin(+-pi/6);
// bounce 7.5625 * (1/22)^2 + 0.75. Every InOut curve is symmetric and passes 1/2.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.2928932f},     {Ease::OutSine, 0.7071068f},     {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},          {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},        {Ease::OutCubic, 0.875f},        {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},       {Ease::OutQuart, 0.9375f},       {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},      {Ease::OutQuint, 0.96875f},      {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},       {Ease::OutExpo, 0.96875f},       {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},     {Ease::OutCirc, 0.8660254f},     {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},    {Ease::OutBack, 1.0876975f},     {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},  {Ease::OutElastic, 1.015625f},   {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},    {Ease::OutBounce, 0.765625f},    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, StartsAtZeroPassesTheFormulaValueAtHalfAndEndsAtOne) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(eng::EaseName(c.ease)));
    // The ends are compared exactly, so that a finished tween can land on its target. The bare
    // formula would miss: 2^(10t - 10) at t = 0 is 2^-10, about 0.001.
    EXPECT_EQ(eng::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(eng::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(eng::Evaluate(c.ease, 1.0f), 1.0f);
  }
}

TEST(Ease, ClampsProgressOutsideTheUnitRange) {
  EXPECT_EQ(eng::Evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(eng::Evaluate(Ease::OutBack, 1.5f), 1.0f);
  // NaN fails every ordered comparison, so a plain min/max clamp can let it through; it has to
  // count as no progress.
  EXPECT_EQ(eng::Evaluate(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Ease, ShapesBetweenTheEndsMatchTheirFamilies) {
  // Quarter points separate the in and out halves of the split curves.
  EXPECT_NEAR(eng::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
  // Second half: 1 - (2 - 2 * 0.75)^2 / 2 = 1 - 0.125.
  EXPECT_NEAR(eng::Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
  EXPECT_NEAR(eng::Evaluate(Ease::OutBounce, 0.2f), 7.5625f * 0.04f, 1e-6f);
  // 0.95 lies past 2.5/2.75 = 0.909, in the last and smallest bounce, while 0.2 above is still in
  // the first arc, which ends at 1/2.75 = 0.364.
  EXPECT_NEAR(eng::Evaluate(Ease::OutBounce, 0.95f), 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f,
              1e-6f);
  // Back dips below 0 early on; Elastic swings past 1 late.
  EXPECT_LT(eng::Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(eng::Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesFallBack) {
  for (const auto& c : kCases) {
    const auto name = eng::EaseName(c.ease);
    ASSERT_TRUE(eng::EaseFromName(name).has_value()) << name;
    EXPECT_EQ(*eng::EaseFromName(name), c.ease);
  }
  EXPECT_EQ(eng::EaseFromName("OutBack"), Ease::OutBack);
  // Lookup is case-sensitive and reports a miss as an empty optional; ParseEase below logs it and
  // returns a fallback instead.
  EXPECT_FALSE(eng::EaseFromName("outback").has_value());
  EXPECT_FALSE(eng::EaseFromName("").has_value());

  eng::LogCapture log;
  EXPECT_EQ(eng::ParseEase("Wobble"), eng::kDefaultEase);
  EXPECT_EQ(eng::ParseEase("Wobble", Ease::Linear), Ease::Linear);
  EXPECT_TRUE(log.ContainsFragment("Unknown ease \"Wobble\""));
  EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

}  // namespace
