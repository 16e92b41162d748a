// The game's chance, seeded, gives the same draws on every standard library: the values below
// come from the generator's own output alone (the web build's library gives them too).
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(SeededChance, DrawsTheSameNumbersAndOrdersEverywhere) {
  eng::Random::Seed(7);
  EXPECT_FLOAT_EQ(eng::Random::Range(0, 1), 0.0763082504f);
  EXPECT_FLOAT_EQ(eng::Random::Range(0, 1), 0.227339029f);
  EXPECT_FLOAT_EQ(eng::Random::Range(0, 1), 0.77991879f);
  std::vector<int> order(10);
  std::iota(order.begin(), order.end(), 0);
  eng::Random::Shuffle(order);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 8, 1, 7, 5, 9, 3, 4, 6}));
}

TEST(SeededChance, RangesStayInsideTheirBounds) {
  eng::Random::Seed(11);
  for (int i = 0; i < 10000; ++i) {
    const float value = eng::Random::Range(0.9f, 1.0f);
    ASSERT_GE(value, 0.9f);
    ASSERT_LT(value, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_LT(eng::Random::UniformIndex(eng::Random::Generator(), 3), 3u);
}

}  // namespace
