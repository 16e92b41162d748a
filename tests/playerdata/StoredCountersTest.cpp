// Stored counters read back inside their sensible range, whatever a damaged or hand-edited
// store holds: a level at the top of int must not overflow on the next win, a negative booster
// stock must not pass the "none left" test.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "playerdata/PersistentData.h"
#include "playerdata/StoreLayout.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using eng::Settings;
namespace layout = nController::StoreLayout;
using nController::PersistentData;

// One raw number in the store and the number the game must make of it. stored is wider than int so
// that the name maker of the suite can negate the lowest int.
struct StoredCase {
  const char* key;
  bool native;       // a native store integer, else JSON text
  long long stored;  // what the store holds
  int expected;      // what the game reads
};

// Found by GoogleTest through the namespace of StoredCase when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.key << " stored as " << c.stored; }

// Every counter the game keeps, read through the holder the game itself uses.
int ReadThroughGame(const std::string& key) {
  // The readers are functions, not values, so a counter is read only when its key is asked for,
  // after the test has planted the stored number.
  const std::map<std::string, std::function<int()>> readers = {
      {"Coin", [] { return PersistentData::Coin().Value(); }},
      {"PlayingLevel", [] { return PersistentData::PlayingLevel().Value(); }},
      {"PlayingLevelSpecial", [] { return PersistentData::PlayingLevelSpecial().Value(); }},
      {"UndoLeft", [] { return PersistentData::UndoLeft().Value(); }},
      {"AddTubeLeft", [] { return PersistentData::AddTubeLeft().Value(); }},
      {"IsRateGame", [] { return layout::kIsRateGame.Holder().Value(); }},
      {"LastLevelRateGame", [] { return layout::kLastLevelRateGame.Holder().Value(); }},
      {"RateGameLevelIncrease", [] { return layout::kRateGameLevelIncrease.Holder().Value(); }},
      {"RateSessionCount", [] { return layout::kRateSessionCount.Holder().Value(); }},
      {"ForceAdsCount", [] { return layout::kForceAdsCount.Holder().Value(); }},
      {"RewardedAdsCount", [] { return layout::kRewardedAdsCount.Holder().Value(); }},
      {"SeasonCount", [] { return layout::kSeasonCount.Holder().Value(); }},
  };
  // at() throws for a key without a reader, so a new case with a forgotten entry fails instead of
  // reading something else.
  return readers.at(key)();
}

// Combines the fixture with the parameter, so that each case runs on a fresh store and no planted
// number reaches the next one.
class StoredCountersTest : public test::FreshStore, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredCountersTest, ReadInsideTheirRange) {
  const StoredCase& c = GetParam();
  // The number has to be planted in the kind its holder expects. In the other kind the read would
  // answer the default, and the range would not be tested.
  if (c.native)
    Settings::SetInt(c.key, int(c.stored));
  else
    Settings::SetString(c.key, std::to_string(c.stored));
  EXPECT_EQ(ReadThroughGame(c.key), c.expected) << c.key << " stored as " << c.stored;
}

constexpr long long kTop = INT_MAX;
constexpr long long kBottom = INT_MIN;

// A number inside its range passes unchanged, as 41 does; one outside takes the nearer end. So a
// booster stock of -5 reads 0 and one of 1000 reads 999, while the flag IsRateGame turns 7 into 1.
INSTANTIATE_TEST_SUITE_P(
    Counters, StoredCountersTest,
    ::testing::Values(
        // Levels: 0 .. one million.
        StoredCase{"PlayingLevel", false, 41, 41}, StoredCase{"PlayingLevel", false, kTop, layout::kLevelCap},
        StoredCase{"PlayingLevel", false, -1, 0}, StoredCase{"PlayingLevel", false, kBottom, 0},
        StoredCase{"PlayingLevelSpecial", false, kTop, layout::kLevelCap},
        StoredCase{"PlayingLevelSpecial", false, -3, 0},
        // Booster stocks: 0 .. 999.
        StoredCase{"UndoLeft", true, 3, 3}, StoredCase{"UndoLeft", true, -1, 0},
        StoredCase{"UndoLeft", true, kBottom, 0}, StoredCase{"UndoLeft", true, kTop, layout::kBoosterStockCap},
        StoredCase{"AddTubeLeft", true, -5, 0}, StoredCase{"AddTubeLeft", true, 1000, layout::kBoosterStockCap},
        // Coins: 0 .. the cap.
        StoredCase{"Coin", false, 250, 250}, StoredCase{"Coin", false, -100, 0},
        StoredCase{"Coin", false, kTop, layout::kCoinCap},
        // Rating: a flag, level thresholds, a session count.
        StoredCase{"IsRateGame", true, 7, 1}, StoredCase{"IsRateGame", true, -1, 0},
        StoredCase{"LastLevelRateGame", true, kTop, layout::kLevelCap},
        StoredCase{"LastLevelRateGame", true, -10, 0},
        StoredCase{"RateGameLevelIncrease", true, kTop, layout::kLevelCap},
        StoredCase{"RateSessionCount", false, -2, 0},
        StoredCase{"RateSessionCount", false, kTop, layout::kCountCap},
        // Attribution counters.
        StoredCase{"ForceAdsCount", false, kTop, layout::kCountCap}, StoredCase{"RewardedAdsCount", false, -1, 0},
        StoredCase{"SeasonCount", false, kTop, layout::kCountCap}, StoredCase{"SeasonCount", false, 4, 4}),
    [](const auto& info) {
      const long long v = info.param.stored;
      // Test names may hold letters, digits and underscores but no minus sign, so -1 becomes
      // PlayingLevel_minus1. Names must also be unique in the suite: the same key with the same
      // stored number twice would clash.
      return std::string(info.param.key) + "_" + (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
    });

using CounterReadTest = test::FreshStore;

TEST_F(CounterReadTest, AbsentCountersStillReadTheirDefaults) {
  // Defaults differ from the lower end of the range for most of these: an absent coin count reads
  // 100, whereas a stored -100 reads 0.
  EXPECT_EQ(PersistentData::Coin().Value(), 100);
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 0);
  EXPECT_EQ(PersistentData::UndoLeft().Value(), 5);
  EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 2);
  EXPECT_EQ(layout::kLastLevelRateGame.Holder().Value(), 10);
  EXPECT_EQ(layout::kRateGameLevelIncrease.Holder().Value(), 10);
}

TEST_F(CounterReadTest, AnOutOfRangeValueIsLoggedOnceAndLeftInTheStore) {
  // Below 2147483647, so it parses as an int and reaches the range check; a larger number would
  // count as unreadable text and give the default.
  Settings::SetString("PlayingLevel", "1999999999");
  eng::LogCapture log;
  // Three separate calls and one warning, so what was already reported must be remembered from one
  // call to the next.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PersistentData::PlayingLevel().Value(), layout::kLevelCap);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(
      "Stored value 1999999999 of key \"PlayingLevel\" is outside 0..1000000: using 1000000"));
  EXPECT_EQ(Settings::GetString("PlayingLevel"), "1999999999") << "a read never writes";

  Settings::SetString("PlayingLevel", "-4");  // another bad value is worth its own line
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 0);
  // The log was not cleared, so the count covers both values: one line for 1999999999 and one for
  // -4.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 2u);
}

}  // namespace
