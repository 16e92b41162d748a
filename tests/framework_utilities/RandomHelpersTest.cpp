#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedRandom.h"
#include "framework/utilities/C.h"
#include "framework/utilities/Random.h"

namespace {

using namespace Vantor;

// The permutation as "where each original element went": original[i] now stands at result[i].
bool IsOneCycle(const std::vector<int>& result) {
  const size_t n = result.size();
  size_t at = 0, steps = 0;
  do {
    at = size_t(result[at]);
    ++steps;
  } while (at != 0 && steps <= n);
  return steps == n;
}

std::vector<int> Identity(int n) {
  std::vector<int> list(size_t(n), 0);
  for (int i = 0; i < n; ++i) list[size_t(i)] = i;
  return list;
}

TEST(UniformIndex, RedrawsTheDrawsThatWouldBiasTheResult) {
  // 2^32 - 1 is the last draw of the engine and lies above the last whole block of 3.
  test::ScriptedRandom engine({UINT32_MAX, 5});
  EXPECT_EQ(UniformIndex(engine, 3), 2u);
  EXPECT_EQ(engine.Used(), 2u);

  test::ScriptedRandom single({7});
  EXPECT_EQ(UniformIndex(single, 1), 0u);
  EXPECT_EQ(single.Used(), 0u);  // nothing to choose: no draw
}

// Each element changes place with one picked among those before it: with every pick the first
// element, the list turns one step to the left.
TEST(ShuffleCyclic, ExchangesEachElementWithAnEarlierOneFromTheBack) {
  test::ScriptedRandom firsts;
  std::vector<std::string> list{"a", "b", "c", "d"};
  C::ShuffleCyclic(list, firsts);
  EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "d", "a"}));

  // i = 3 picks 1, i = 2 picks 0, i = 1 picks 0: a b c d -> a d c b -> c d a b -> d c a b.
  test::ScriptedRandom scripted({1, 0, 0});
  list = {"a", "b", "c", "d"};
  C::ShuffleCyclic(list, scripted);
  EXPECT_EQ(list, (std::vector<std::string>{"d", "c", "a", "b"}));
  EXPECT_EQ(scripted.Used(), 2u);  // the last pick (from one element) needs no draw
}

TEST(ShuffleCyclic, MovesEveryElementAlongOneSingleCycle) {
  for (int n = 2; n <= 12; ++n) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 engine(seed);
      std::vector<int> list = Identity(n);
      C::ShuffleCyclic(list, engine);
      for (int i = 0; i < n; ++i) ASSERT_NE(list[size_t(i)], i) << "n " << n << " seed " << seed;
      ASSERT_TRUE(IsOneCycle(list)) << "n " << n << " seed " << seed;
    }
  }
  std::vector<int> two{0, 1};
  C::ShuffleCyclic(two);
  EXPECT_EQ(two, (std::vector<int>{1, 0}));
  std::vector<int> none, one{4};
  C::ShuffleCyclic(none);
  C::ShuffleCyclic(one);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{4});
}

TEST(ShuffleCyclic, KeepsKeysWithTheirValuesInAListOfPairs) {
  std::vector<std::pair<std::string, int>> entries{{"a", 1}, {"b", 2}, {"c", 3}};
  std::mt19937 engine(9);
  C::ShuffleCyclic(entries, engine);
  EXPECT_EQ((std::map<std::string, int>(entries.begin(), entries.end())),
            (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_NE(entries.front().first, "a");
}

TEST(ShuffleUniform, IsAPermutationAndTheSeedFixesIt) {
  std::vector<int> first = Identity(20), second = Identity(20), other = Identity(20);
  std::mt19937 a(1234), b(1234), c(4321);
  C::ShuffleUniform(first, a);
  C::ShuffleUniform(second, b);
  C::ShuffleUniform(other, c);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Identity(20));
  // Drawn without the standard distributions, so this order is the same on every build.
  std::mt19937 pinned(42);
  std::vector<int> list = Identity(8);
  C::ShuffleUniform(list, pinned);
  EXPECT_EQ(list, (std::vector<int>{1, 0, 3, 7, 5, 4, 2, 6}));
}

// A uniform shuffle reaches every order about equally often, leaving elements in place
// included (the cyclic one reaches only the two rotations of three elements).
TEST(ShuffleUniform, ReachesEveryOrderAboutEquallyOften) {
  std::mt19937 engine(77);
  std::map<std::vector<int>, int> seen;
  for (int run = 0; run < 6000; ++run) {
    std::vector<int> list{0, 1, 2};
    C::ShuffleUniform(list, engine);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

TEST(PickRandom, AnEmptyListGivesTheDefaultAndIndexMinusOne) {
  const std::vector<std::string> empty;
  EXPECT_EQ(C::PickRandomWithIndex(empty), (std::pair<std::string, int>{"", -1}));
  EXPECT_EQ(C::PickRandom(empty), "");
  std::vector<int> none;
  EXPECT_EQ(C::PopRandomWithIndex(none), (std::pair<int, int>{0, -1}));
}

TEST(PickRandom, PicksByTheDrawAndPopRemovesKeepingTheOrder) {
  const std::vector<std::string> list{"a", "b", "c", "d"};
  test::ScriptedRandom pickSecond({5});  // 5 mod 4
  EXPECT_EQ(C::PickRandomWithIndex(list, pickSecond), (std::pair<std::string, int>{"b", 1}));

  std::vector<std::string> bag = list;
  test::ScriptedRandom popThird({2});
  EXPECT_EQ(C::PopRandom(bag, popThird), "c");
  EXPECT_EQ(bag, (std::vector<std::string>{"a", "b", "d"}));

  std::mt19937 engine(3);
  std::vector<int> numbers = Identity(5);
  std::vector<int> popped;
  while (!numbers.empty()) popped.push_back(C::PopRandom(numbers, engine));
  std::sort(popped.begin(), popped.end());
  EXPECT_EQ(popped, Identity(5));
}

TEST(SwapInList, ExchangesTwoElementsAndIgnoresBadIndexes) {
  std::vector<int> list{1, 2, 3};
  C::Swap(list, 0, 2);
  EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
  for (auto [a, b] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1, 1}, {0, 3}, {3, 0}}) {
    C::Swap(list, a, b);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1})) << a << " " << b;
  }
}

}  // namespace
