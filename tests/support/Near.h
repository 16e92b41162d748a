#pragma once
// Near-equality of floats, vectors and colours for tests, as assertion results that show both
// values on failure:
//   EXPECT_TRUE(test::Near(transform.Position(), {12, 3, 0}));
//   EXPECT_TRUE(test::Near(image.GetColor(), pressed, 1e-5f));
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace test {

inline constexpr float kNearTolerance = 1e-4f;

::testing::AssertionResult Near(float actual, float expected, float tolerance = kNearTolerance);
::testing::AssertionResult Near(eng::Vec2 actual, eng::Vec2 expected, float tolerance = kNearTolerance);
::testing::AssertionResult Near(eng::Vec3 actual, eng::Vec3 expected, float tolerance = kNearTolerance);
::testing::AssertionResult Near(eng::Color actual, eng::Color expected, float tolerance = kNearTolerance);

}  // namespace test
