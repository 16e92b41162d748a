// The reward schedule of the unlock progress: the coin reward levels, the next prize of a kind,
// the farthest of four prizes left out, and the stored marks that make every reward pay once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "playerdata/UnlockProgress.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using namespace nController::nUnlockProgress;
using nDataConfig::eUnlockType;

// Builds a record of the kind Item as a catalogue would hold it. The constructor takes no level,
// so levelUnlock is set afterwards; the price stays at 0.
template <class Item>
ItemPtr Record(const std::string& id, int level, eUnlockType unlock = eUnlockType::Reward) {
  auto item = std::make_shared<Item>(id, unlock);
  item->levelUnlock = level;
  return item;
}

TEST(UnlockScheduleTest, CoinRewardsComeAtTwelveAndEveryEighthLevelAfter) {
  // Rewards stand at 12, 20, 28 and so on, and the answer is the first one strictly above the paid
  // level. Paid through 12 gives 20, because 12 itself is done. Paid through 1000 gives 12 + 8 *
  // 124 = 1004, as the one before, 996, is already behind.
  struct Case {
    int paid;
    int next;
  } cases[] = {{-1, 12}, {0, 12}, {2, 12}, {11, 12}, {12, 20}, {13, 20}, {19, 20}, {20, 28}, {27, 28}, {28, 36}, {1000, 1004}};
  for (const Case& c : cases) EXPECT_EQ(NextCoinLevel(c.paid), c.next) << "paid through " << c.paid;
}

TEST(UnlockScheduleTest, TheNextPrizeIsTheFirstRecordAboveThePaidLevelThatIsNotSoldForCoins) {
  // Free records count as prizes as well as reward ones; only coin records are passed over. With
  // 10 paid, billiard (25) comes before neon in the list but is sold for coins, so neon is the
  // answer.
  const std::vector<ItemPtr> balls = {Record<test::TestBall>("classic", 0, eUnlockType::Free),
                                      Record<test::TestBall>("pastel", 0, eUnlockType::Coin),
                                      Record<test::TestBall>("gem", 10),
                                      Record<test::TestBall>("billiard", 25, eUnlockType::Coin),
                                      Record<test::TestBall>("neon", 30),
                                      Record<test::TestBall>("marble", 20, eUnlockType::Free)};
  struct Case {
    int paid;
    const char* prize;  // nullptr: none
  } cases[] = {
      {-1, "classic"},  // level 0 counts once nothing is paid
      {0, "gem"},
      {9, "gem"},
      {10, "neon"},     // catalogue order, not level order: marble (20) comes after neon
      {29, "neon"},
      {30, nullptr},    // nothing left but coin items
  };
  for (const Case& c : cases) {
    const ItemPtr prize = NextPrize(balls, c.paid);
    if (!c.prize) {
      EXPECT_EQ(prize, nullptr) << "paid through " << c.paid;
      continue;
    }
    // Fatal, since the next line reads through the pointer.
    ASSERT_NE(prize, nullptr) << "paid through " << c.paid;
    EXPECT_EQ(prize->itemId, c.prize) << "paid through " << c.paid;
  }
  EXPECT_EQ(NextPrize({}, 0), nullptr);
}

TEST(UnlockScheduleTest, WithFourPrizesTheFarthestIsLeftOutAndATieKeepsTheEarlierKind) {
  // In a tie the earlier kind is the one taken as farthest and left out: with tube and theme both
  // at 30, the tube goes and the theme is shown.
  struct Case {
    const char* what;
    std::array<int, 4> levels;  // tube, theme, ball, lid; -1: none
    std::vector<std::string> shown;
    bool logged;
  } cases[] = {
      {"ball farthest", {15, 15, 30, 10}, {"tube", "theme", "lid"}, true},
      {"a tie keeps the earlier", {30, 30, 5, 5}, {"theme", "ball", "lid"}, true},
      {"all equal", {8, 8, 8, 8}, {"theme", "ball", "lid"}, true},
      {"three prizes: all shown", {40, -1, 30, 10}, {"tube", "ball", "lid"}, false},
      {"one prize", {-1, -1, -1, 7}, {"lid"}, false},
      {"none", {-1, -1, -1, -1}, {}, false},
  };
  const char* names[] = {"tube", "theme", "ball", "lid"};
  for (const Case& c : cases) {
    // A place in the array stands for a kind, so a missing prize stays a null pointer in its own
    // place and the others do not move up.
    std::array<ItemPtr, 4> prizes;
    for (size_t i = 0; i < 4; ++i)
      if (c.levels[i] >= 0) prizes[i] = Record<test::TestBall>(names[i], c.levels[i]);
    eng::LogCapture log;
    const PrizeChoice choice = ChoosePrizes(prizes);
    std::vector<std::string> shown;
    for (const ItemPtr& item : choice.showItems) shown.push_back(item->itemId);
    EXPECT_EQ(shown, c.shown) << c.what;
    // farthest is set only when a prize was left out. Three prizes are all shown, even with one at
    // level 40, and leave it empty.
    EXPECT_EQ(choice.farthest.has_value(), c.logged) << c.what;
    EXPECT_EQ(log.ContainsFragment("farthestItem "), c.logged) << c.what;
  }
  eng::LogCapture log;
  ChoosePrizes({Record<test::TestTube>("t", 15), Record<test::TestTheme>("th", 15), Record<test::TestBall>("b", 30),
                Record<test::TestLid>("l", 10)});
  // The logged number is the level of the prize left out, here the ball at 30.
  EXPECT_TRUE(log.Contains("farthestItem 30"));
}

TEST(UnlockScheduleTest, ABarFillsFromThePaidLevelAndAJumpedRewardShowsFull) {
  // In these rows prevLevel is the lower of paid and level, and currentLevel the lower of level
  // and target. Level 13 with 10 paid and target 12 gives 10 and 12, a full bar; level 5 with 9
  // paid gives 5 and 5, so the bar does not run backwards.
  struct Case {
    const char* what;
    int level, paid, target;
    BarLevels bar;
  } cases[] = {
      {"level 3 towards 12", 3, 2, 12, {2, 3, 12}},
      {"level 12 reaches it", 12, 11, 12, {11, 12, 12}},
      {"level 13 towards 20", 13, 12, 20, {12, 13, 20}},
      {"a special level leaves it where it was", 13, 13, 20, {13, 13, 20}},
      {"12 jumped over by a skip", 13, 10, 12, {10, 12, 12}},
      {"paid beyond a lowered level", 5, 9, 12, {5, 5, 12}},
  };
  for (const Case& c : cases) {
    const BarLevels bar = LevelsFor(c.level, c.paid, c.target);
    EXPECT_EQ(bar.prevLevel, c.bar.prevLevel) << c.what;
    EXPECT_EQ(bar.currentLevel, c.bar.currentLevel) << c.what;
    EXPECT_EQ(bar.target, c.bar.target) << c.what;
    EXPECT_EQ(bar.Reached(), c.bar.currentLevel >= c.bar.target) << c.what;
  }
}

class PaidMarksTest : public test::FreshStore {};

TEST_F(PaidMarksTest, AMarkIsKeptPerTrackAcrossLaunchesAndNeverMovesBack) {
  // The second argument matters only while the track has no mark: level 7 then counts as paid
  // through 6, which leaves level 7 itself still to pay. Once 12 is marked, asking with 30 answers
  // 12.
  EXPECT_EQ(PaidLevel(Track::Coin, 7), 6) << "nothing stored: the level before";
  MarkPaid(Track::Coin, 12);
  MarkPaid(Track::Ball, 4);
  Restart();
  EXPECT_EQ(PaidLevel(Track::Coin, 30), 12);
  EXPECT_EQ(PaidLevel(Track::Ball, 30), 4);
  EXPECT_EQ(PaidLevel(Track::Tube, 30), 29) << "each track on its own";
  MarkPaid(Track::Coin, 9);
  EXPECT_EQ(PaidLevel(Track::Coin, 30), 12) << "a lower level does not pay again what was paid";
  // The exact keys are checked because marks outlive a launch: under another key the old ones
  // would not be found, and PaidLevel would answer the level before.
  EXPECT_EQ(eng::Settings::GetString("UnlockProgressPaid_Coin"), "12");
  EXPECT_EQ(eng::Settings::GetString("UnlockProgressPaid_Ball"), "4");
}

TEST_F(PaidMarksTest, ADamagedMarkReadsAsNothingStoredOrTheLevelCap) {
  // A negative mark and unreadable text both count as no mark, so level 8 gives 7. A mark that is
  // too high is held to one million and not lowered to the level being played.
  struct Case {
    const char* stored;
    int level;
    int paid;
  } cases[] = {{"-5", 8, 7}, {"oops", 8, 7}, {"99999999", 8, 1'000'000}};
  for (const Case& c : cases) {
    eng::Settings::SetString("UnlockProgressPaid_Lid", c.stored);
    eng::LogCapture quiet;
    EXPECT_EQ(PaidLevel(Track::Lid, c.level), c.paid) << c.stored;
  }
}

}  // namespace
