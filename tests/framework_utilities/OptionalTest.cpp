/*
 * Checks a value paired with an on/off switch: the value stays readable while the switch is off,
 * and a default-built one is off with a zero value.
 */
#include "framework/utilities/Optional.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vantor::Optional;

TEST(Optional, CarriesItsValueWhetherSwitchedOnOrNot) {
  const Optional<int> fromValue = 7;
  EXPECT_TRUE(fromValue.Enabled);
  EXPECT_TRUE(bool(fromValue));
  EXPECT_EQ(int(fromValue), 7);

  const Optional<std::string> off(false, "kept");
  EXPECT_FALSE(off);
  // The object also converts to bool, so the cast asks for the stored string explicitly.
  EXPECT_EQ(static_cast<const std::string&>(off), "kept");

  const Optional<float> none;
  EXPECT_FALSE(none.Enabled);
  EXPECT_EQ(none.Value, 0.0f);
}

// Equality looks at the values only, never at the switches.
TEST(Optional, EqualityComparesValuesOnly) {
  EXPECT_EQ(Optional<int>(false, 3), Optional<int>(true, 3));
  EXPECT_NE(Optional<int>(true, 3), Optional<int>(true, 4));
  EXPECT_EQ(Optional<std::string>(), Optional<std::string>(false, ""));
  EXPECT_EQ(Optional<bool>(false), Optional<bool>(true, false));  // switch on, value false
}

}  // namespace
