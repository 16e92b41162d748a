/*
 * Tests the player's saved state: coins, switches, owned items and the item in use of each kind.
 * PersistentData::Init sets up the value holders over the settings store and grants the first item
 * of each kind, which it gets from a source the fixture installs. New unlocks go to a reporter,
 * also installed by the fixture, which collects them for comparison. Values are stored as JSON
 * text, so the tests check both the holders and the raw settings.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/FirstItems.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using eng::Settings;
using nController::PersistentData;
using nDataConfig::eUnlockType;
using nDataConfig::nItemConfig::BaseItemConfig;
using nDataConfig::nItemConfig::eItemType;

// One call of the unlock reporter. The defaulted comparison covers all five fields, so whole lists
// of calls can be compared, order included.
struct Unlock {
  int cost;
  bool inProcess;
  eItemType itemType;
  eUnlockType unlockType;
  std::string itemId;
  bool operator==(const Unlock&) const = default;
};

class PersistentDataTest : public test::FreshStore {
 protected:
  // Reporter and source have to be installed before a test calls Init, which uses both while
  // granting the first items.
  void SetUp() override {
    FreshStore::SetUp();
    PersistentData::SetUnlockItemReporter([this](int cost, bool inProcess, eItemType type, eUnlockType unlock,
                                                 const std::string& id) {
      unlocks.push_back({cost, inProcess, type, unlock, id});
    });
    firstItems = {{eItemType::Ball, &ball1}, {eItemType::Tube, &tube1}, {eItemType::Theme, &theme1},
                  {eItemType::Lid, &lid1}};
    // Answers from the firstItems map at the time of the call and gives null for a kind that has
    // no entry. The items are members of the fixture, so the pointers stay valid for the whole
    // test.
    nDataConfig::nItemConfig::SetFirstItemSource([this](eItemType type) -> const BaseItemConfig* {
      auto it = firstItems.find(type);
      return it == firstItems.end() ? nullptr : it->second;
    });
  }
  void TearDown() override {
    // Both callbacks capture this fixture and are held outside it, so they must be removed before
    // it is destroyed.
    nDataConfig::nItemConfig::SetFirstItemSource({});
    PersistentData::SetUnlockItemReporter({});
    FreshStore::TearDown();
  }

  // The first items differ in unlock type on purpose: a theme marked Reward and a lid marked Coin
  // are still granted at the first start.
  test::TestBall ball1{"ball_1", eUnlockType::Free, 0};
  test::TestBall ball2{"ball_2", eUnlockType::Coin, 300};
  test::TestTube tube1{"tube_1", eUnlockType::Free, 0};
  test::TestTheme theme1{"theme_1", eUnlockType::Reward, 0};
  test::TestLid lid1{"lid_1", eUnlockType::Coin, 50};
  std::map<eItemType, const BaseItemConfig*> firstItems;
  std::vector<Unlock> unlocks;
};

TEST_F(PersistentDataTest, AFreshStoreStartsWithTheFirstRunValuesAndFirstItems) {
  PersistentData::Init();

  EXPECT_EQ(PersistentData::Coin().Value(), 100);
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 0);
  EXPECT_EQ(PersistentData::PlayingLevelSpecial().Value(), 0);
  EXPECT_TRUE(PersistentData::Sound().Value());
  EXPECT_TRUE(PersistentData::Vibration().Value());
  // Reading a default does not store it, so a key appears only once a value is written.
  EXPECT_FALSE(Settings::HasKey("Coin"));  // not written until the balance first changes
  EXPECT_FALSE(Settings::HasKey("Sound"));

  for (const char* id : {"tube_1", "ball_1", "theme_1", "lid_1"}) {
    EXPECT_EQ(Settings::GetString(std::string("IsUnlockItem_") + id), "true") << id;
    EXPECT_TRUE(PersistentData::IsUnlockItem().GetValue(id));
  }
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("ball_2"));
  // The inner quotes belong to the stored value, because an id is saved as a JSON string.
  EXPECT_EQ(Settings::GetString("UsingTubeId"), "\"tube_1\"");
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_1");
  EXPECT_EQ(PersistentData::UsingThemeId().Value(), "theme_1");
  EXPECT_EQ(PersistentData::UsingLidId().Value(), "lid_1");

  // Grants are reported in the order tube, ball, theme, lid. The lid's 50 is its listed cost, not
  // a payment: the balance checked above is still 100.
  const std::vector<Unlock> expected = {{0, false, eItemType::Tube, eUnlockType::Free, "tube_1"},
                                        {0, false, eItemType::Ball, eUnlockType::Free, "ball_1"},
                                        {0, false, eItemType::Theme, eUnlockType::Reward, "theme_1"},
                                        {50, false, eItemType::Lid, eUnlockType::Coin, "lid_1"}};
  EXPECT_EQ(unlocks, expected);
}

TEST_F(PersistentDataTest, ALaterRunKeepsEverythingAndReportsNoUnlocks) {
  PersistentData::Init();
  PersistentData::Coin().Value(340);
  // The item costs 300, yet the balance is still 340 after the restart: unlocking does not take
  // coins, so paying is left to the caller.
  PersistentData::UnlockItem(&ball2, false);
  PersistentData::SetUseItem(&ball2);
  // Forgets the reports of the first run, so that the final check sees only what the second Init
  // reports.
  unlocks.clear();

  Restart();
  PersistentData::Init();
  EXPECT_EQ(PersistentData::Coin().Value(), 340);
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_2");
  EXPECT_TRUE(PersistentData::IsUnlockItem().GetValue("ball_2"));
  EXPECT_TRUE(unlocks.empty());
}

// Spaces, an empty string and a JSON null all count as blank. "tube_7" is kept although the
// fixture offers only tube_1, so an id is replaced for being blank, not for being unknown.
TEST_F(PersistentDataTest, BlankUsingIdsAreReplacedAtStartAndRealOnesKept) {
  Settings::SetString("UsingBallId", "\"   \"");
  Settings::SetString("UsingTubeId", "\"tube_7\"");
  Settings::SetString("UsingThemeId", "\"\"");
  Settings::SetString("UsingLidId", "null");
  PersistentData::Init();
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_1");
  EXPECT_EQ(PersistentData::UsingTubeId().Value(), "tube_7");
  EXPECT_EQ(PersistentData::UsingThemeId().Value(), "theme_1");
  EXPECT_EQ(PersistentData::UsingLidId().Value(), "lid_1");
}

TEST_F(PersistentDataTest, ADamagedBalanceReadsAsTheDefaultWithAWarningNamingCoin) {
  Settings::SetString("Coin", "a lot");
  PersistentData::Init();
  // Opened after Init, so the warning caught here comes from reading the value below.
  eng::LogCapture log;
  EXPECT_EQ(PersistentData::Coin().Value(), 100);
  EXPECT_TRUE(log.Contains("Could not deserialize the stored text of key \"Coin\" to System.Int32: using the default value"));
  PersistentData::Coin().Value(120);  // the next write replaces the bad text
  EXPECT_EQ(Settings::GetString("Coin"), "120");
}

// The balance already reads 100, the default, so neither write changes it; subscribers are told of
// each write, not of each change.
TEST_F(PersistentDataTest, WritingTheSameBalanceTwiceNotifiesTwice) {
  PersistentData::Init();
  int notified = 0;
  PersistentData::Coin().onValueChange.Subscribe([&] { ++notified; });
  PersistentData::Coin().Value(100);
  PersistentData::Coin().Value(100);
  EXPECT_EQ(notified, 2);
}

// A second Init puts new holders in place, so code that wants to hear of changes has to subscribe
// again after it.
TEST_F(PersistentDataTest, InitRenewsHoldersSoEarlierSubscribersAreDropped) {
  PersistentData::Init();
  int notified = 0;
  PersistentData::Coin().onValueChange.Subscribe([&] { ++notified; });
  PersistentData::Init();
  PersistentData::Coin().Value(5);
  EXPECT_EQ(notified, 0);
}

// Only the change from not owned to owned is reported. The first call for ball_2 gives the single
// entry, and its inProcess flag is passed through unchanged.
TEST_F(PersistentDataTest, UnlockingAnOwnedItemReportsNothing) {
  PersistentData::Init();
  unlocks.clear();
  PersistentData::UnlockItem(&ball2, true);
  PersistentData::UnlockItem(&ball2, true);
  PersistentData::UnlockItem(&ball1, false);  // owned since the first run
  EXPECT_EQ(unlocks, (std::vector<Unlock>{{300, true, eItemType::Ball, eUnlockType::Coin, "ball_2"}}));
}

TEST_F(PersistentDataTest, WithoutAnalyticsTheUnlockIsLogged) {
  PersistentData::Init();
  // Removed only after Init, so the first items still went to the reporter and the line checked
  // below belongs to ball_2.
  PersistentData::SetUnlockItemReporter({});
  eng::LogCapture log;
  PersistentData::UnlockItem(&ball2, false);
  EXPECT_TRUE(log.Contains("Unlock item: ball_2 type Ball unlock Coin cost 300"));
}

// The kind of the item selects the holder to write, so using a ball must leave the tube's
// subscribers alone.
TEST_F(PersistentDataTest, SetUseItemWritesTheIdOfItsKindAndNotifiesThatHolderOnly) {
  PersistentData::Init();
  int ballNotes = 0, tubeNotes = 0;
  PersistentData::UsingBallId().onValueChange.Subscribe([&] { ++ballNotes; });
  PersistentData::UsingTubeId().onValueChange.Subscribe([&] { ++tubeNotes; });

  PersistentData::SetUseItem(&ball2);
  EXPECT_EQ(Settings::GetString("UsingBallId"), "\"ball_2\"");
  EXPECT_EQ(ballNotes, 1);
  EXPECT_EQ(tubeNotes, 0);

  const test::TestTheme theme2("theme_2");
  const test::TestLid lid2("lid_2");
  PersistentData::SetUseItem(&theme2);
  PersistentData::SetUseItem(&lid2);
  EXPECT_EQ(PersistentData::UsingThemeId().Value(), "theme_2");
  EXPECT_EQ(PersistentData::UsingLidId().Value(), "lid_2");

  // An item of no kind and a null pointer both match no holder and must leave the ids as they
  // were.
  const test::TestNone none("odd");
  PersistentData::SetUseItem(&none);  // no kind of its own: ignored
  PersistentData::SetUseItem(nullptr);
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_2");
  EXPECT_EQ(PersistentData::UsingTubeId().Value(), "tube_1");
}

TEST_F(PersistentDataTest, EmptyCataloguesLeaveTheUsingIdsEmptyWithoutFailing) {
  firstItems.erase(eItemType::Theme);
  // An empty source leaves Init without a first item for any kind. It must still finish: nothing
  // is unlocked, the missing themes are logged, and the other values get their defaults.
  nDataConfig::nItemConfig::SetFirstItemSource({});
  eng::LogCapture log;
  PersistentData::Init();
  EXPECT_TRUE(unlocks.empty());
  EXPECT_EQ(PersistentData::UsingThemeId().Value(), "");
  EXPECT_TRUE(log.ContainsFragment("No Theme items loaded"));
  EXPECT_EQ(PersistentData::Coin().Value(), 100);
}

}  // namespace
