/*
 * Each Near overload lists its value's components in a fixed order and passes both lists to one
 * shared comparison. That passes when each pair lies within the tolerance, and otherwise builds a
 * message from both lists in full.
 */
#include "tests/support/Near.h"

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace test {

namespace {

// The bound is inclusive. A NaN on either side fails, because a comparison with NaN is false.
bool Within(float actual, float expected, float tolerance) { return std::fabs(actual - expected) <= tolerance; }

// Steps through `expected` alongside `actual` without looking at its length, so callers must pass
// lists of equal length.
bool AllWithin(std::initializer_list<float> actual, std::initializer_list<float> expected, float tolerance) {
  auto e = expected.begin();
  for (float a : actual)
    if (!Within(a, *e++, tolerance)) return false;
  return true;
}

std::string Show(std::initializer_list<float> values) {
  std::ostringstream out;
  // One digit more than the stream's default of six: 12.00013 would otherwise print as 12.0001 and
  // hide part of the difference.
  out.precision(7);
  out << "(";
  const char* separator = "";
  for (float v : values) {
    out << separator << v;
    separator = ", ";
  }
  out << ")";
  return out.str();
}

::testing::AssertionResult Compare(std::initializer_list<float> actual, std::initializer_list<float> expected,
                                   float tolerance) {
  if (AllWithin(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is not within " << tolerance << " of " << Show(expected);
}

}  // namespace

::testing::AssertionResult Near(float actual, float expected, float tolerance) {
  return Compare({actual}, {expected}, tolerance);
}

::testing::AssertionResult Near(eng::Vec2 actual, eng::Vec2 expected, float tolerance) {
  return Compare({actual.x, actual.y}, {expected.x, expected.y}, tolerance);
}

::testing::AssertionResult Near(eng::Vec3 actual, eng::Vec3 expected, float tolerance) {
  return Compare({actual.x, actual.y, actual.z}, {expected.x, expected.y, expected.z}, tolerance);
}

::testing::AssertionResult Near(eng::Color actual, eng::Color expected, float tolerance) {
  return Compare({actual.r, actual.g, actual.b, actual.a}, {expected.r, expected.g, expected.b, expected.a}, tolerance);
}

}  // namespace test
