/*
 * Pins three small rules: how a running level index becomes a stage and a record, how a pool's
 * text becomes a number, and which levels hide balls.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/format/LevelRules.h"

using namespace nDataConfig;

namespace {

MapData Stages(std::initializer_list<int> counts) {
  MapData map{"test", {}};
  int i = 0;
  // Braces evaluate left to right, so the id reads `i` before the url raises it.
  for (int c : counts) map.stages.push_back({"s" + std::to_string(i), c, "x/stage" + std::to_string(i++)});
  return map;
}

TEST(StageWalk, StaysOnTheLastStageAndCyclesThroughIt) {
  const MapData map = Stages({10, 10, 5});
  // Index 1003 is 983 past the first 20 levels; 983 % 5 = 3, hence record 3 of the last stage.
  struct Case {
    int index, stage, record;
  } cases[] = {{0, 0, 0}, {9, 0, 9}, {10, 1, 0}, {19, 1, 9}, {20, 2, 0}, {25, 2, 0}, {29, 2, 4}, {30, 2, 0}, {1003, 2, 3}};
  for (auto c : cases) {
    auto pos = WalkStages(map, c.index);
    ASSERT_TRUE(pos) << c.index;
    EXPECT_EQ(*pos, (StagePosition{c.stage, c.record})) << "index " << c.index;
  }
  EXPECT_FALSE(WalkStages(MapData{}, 0)) << "no stages";
  EXPECT_FALSE(WalkStages(Stages({3, 0}), 7)) << "an empty last stage cannot cycle";
}

TEST(PoolNumber, ParsesIntegerTextOnly) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"", 0}, {"abc", 0}, {"1", 1}, {"2", 2}, {" 2 ", 2}, {"-3", -3}, {"1.5", 0}, {"99999999999", 0}};
  for (auto c : cases) EXPECT_EQ(ParsePoolNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(HideLevels, AreShownLevelsFiveEightElevenAndSoOn) {
  for (int shown = 1; shown <= 20; ++shown) {
    const bool expected = shown == 5 || shown == 8 || shown == 11 || shown == 14 || shown == 17 || shown == 20;
    // Shown levels count from 1, indexes from 0.
    EXPECT_EQ(IsHideLevel(shown - 1), expected) << "shown level " << shown;
  }
}

}  // namespace
