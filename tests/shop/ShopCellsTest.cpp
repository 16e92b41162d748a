// The shop's cells through the real game: what each shows by unlock type, level and ownership,
// a free item granted on sight, buying with just too few and just enough coins, and taps on
// owned items.
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/items/ThemeConfig.h"
#include "services/localization/LocalizedLabel.h"
#include "tests/support/StoreOnDisk.h"
#include "ui/GameBgController.h"
#include "ui/coins/CoinController.h"

namespace shop_test {
namespace {

using Strings = std::vector<std::string>;
using nDataConfig::nItemConfig::ThemeConfig;

struct Shown {
  bool lock, levelPill, ads, coin, tick;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "lock " << s.lock << ", level " << s.levelPill << ", ads " << s.ads << ", coin " << s.coin << ", tick "
             << s.tick;
}

Shown ShownBy(const UiBaseItem& cell) {
  return {Visible(cell.groupLock), Visible(cell.groupLevelUnlock), Visible(cell.groupBtnAds), Visible(cell.groupButtonCoin),
          Visible(cell.groupTick)};
}

using ShopCellsTest = ShopTest;

TEST_F(ShopCellsTest, ACellShowsItsLockItsClaimOrItsPriceByUnlockTypeLevelAndOwnership) {
  struct Case {
    const char* what;
    int tab;
    const char* item;
    int playingLevel;
    bool owned;  // before the shop shows
    Shown shown;
    const char* levelLine;  // on the lock, when it shows one
    bool ownedAfter;
  } cases[] = {
      // ball_gem: a Reward item of level 10.
      {"reward, level not reached", kBalls, "ball_gem", 9, false, {true, true, false, false, false}, "Level 10", false},
      {"reward, level reached", kBalls, "ball_gem", 10, false, {false, false, true, false, false}, nullptr, false},
      {"reward, owned", kBalls, "ball_gem", 10, true, {false, false, false, false, false}, nullptr, true},
      // tube_lab: a Coin item of 300, at any level; its lock names no level.
      {"coin, not owned", kTubes, "tube_lab", 0, false, {true, false, false, true, false}, nullptr, false},
      {"coin, owned", kTubes, "tube_lab", 0, true, {false, false, false, false, false}, nullptr, true},
      // ball_symbols: a Free item of level 2, granted when its cell first shows it reached.
      {"free, level not reached", kBalls, "ball_symbols", 1, false, {true, true, false, false, false}, "Level 2", false},
      {"free, level reached", kBalls, "ball_symbols", 2, false, {false, false, false, false, false}, nullptr, true},
      // The first tube, owned and in use.
      {"in use", kTubes, "tube_classic", 0, true, {false, false, false, false, true}, nullptr, true},
  };
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(0));
  for (const Case& c : cases) {
    PersistentData::PlayingLevel().Value(c.playingLevel);
    PersistentData::IsUnlockItem().SetValue(c.item, c.owned);
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    if (c.tab != kTubes) {
      ASSERT_NO_FATAL_FAILURE(ShowTab(c.tab));
    }
    const UiBaseItem* cell = Cell(c.tab, c.item);
    ASSERT_NE(cell, nullptr) << c.item;
    EXPECT_EQ(ShownBy(*cell), c.shown) << c.what;
    if (c.levelLine) {
      EXPECT_EQ(cell->txtLevelUnlock->text->Text(), c.levelLine) << c.what;
    }
    EXPECT_EQ(PersistentData::IsUnlockItem().GetValue(c.item), c.ownedAfter) << c.what;
    ASSERT_NO_FATAL_FAILURE(BackToMenu());
  }
}

TEST_F(ShopCellsTest, AFreeItemIsGrantedOnceWithoutATapWhenItsTabFirstShowsItReached) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(2));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("ball_symbols")) << "the balls' tab has not shown yet";
  ASSERT_NO_FATAL_FAILURE(ShowTab(kBalls));
  EXPECT_TRUE(PersistentData::IsUnlockItem().GetValue("ball_symbols"));
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_classic") << "owned, not put in use";
  ASSERT_NO_FATAL_FAILURE(ReopenShop());
  ASSERT_NO_FATAL_FAILURE(ShowTab(kBalls));
  ASSERT_TRUE(game_->RunUntil([this] { return UnlockReports("ball_symbols") > 0; }, 600));
  game_->StepSeconds(1);
  EXPECT_EQ(UnlockReports("ball_symbols"), 1) << "reported once, on the first showing";
}

// theme_ocean costs 500 coins.
TEST_F(ShopCellsTest, AnItemIsBoughtOnlyWhenTheBalanceCoversItsPriceAndIsPutInUseAtOnce) {
  struct Case {
    int balance;
    bool bought;
    Strings told;
    int balanceAfter;
  } cases[] = {
      {499, false, {"You don't have enough coin!"}, 499},
      {500, true, {}, 0},
  };
  for (const Case& c : cases) {
    const std::string which = "balance " + std::to_string(c.balance);
    ASSERT_NO_FATAL_FAILURE(RestartOnMenu(3, c.balance));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    ASSERT_NO_FATAL_FAILURE(ShowTab(kThemes));
    UiBaseItem* ocean = Cell(kThemes, "theme_ocean");
    const UiBaseItem* classic = Cell(kThemes, "theme_classic");
    ASSERT_TRUE(ocean && classic);
    ASSERT_TRUE(game_->TapButton(ocean->btnCoin)) << which;
    EXPECT_EQ(TakeTold(), c.told) << which;
    EXPECT_EQ(PersistentData::Coin().Value(), c.balanceAfter) << which << ": stored at once";
    EXPECT_EQ(PersistentData::IsUnlockItem().GetValue("theme_ocean"), c.bought) << which;
    EXPECT_EQ(PersistentData::UsingThemeId().Value(), c.bought ? "theme_ocean" : "theme_classic") << which;
    EXPECT_EQ(Visible(ocean->groupTick), c.bought) << which;
    EXPECT_EQ(Visible(classic->groupTick), !c.bought) << which << ": the tick moved";
    EXPECT_EQ(Visible(ocean->groupButtonCoin), !c.bought) << which;
    // The background behind the shop shows the theme in use at once.
    const auto inUse = ThemeConfig::Get(c.bought ? "theme_ocean" : "theme_classic");
    EXPECT_EQ(nUI::GameBgController::gInstance->imgBg->GetPicture(), inUse->themeImg.Get()) << which;
    ASSERT_TRUE(game_->RunUntil([] { return !nUI::nButtonCoin::CoinController::gInstance->IsAnimating(); }, 120));
    EXPECT_EQ(nUI::nButtonCoin::CoinController::gInstance->txtCoinAmount->Text(), std::to_string(c.balanceAfter)) << which;
  }
}

// A kill at any moment of a purchase keeps it whole: the file holds the old balance without the
// item, or the new balance with the item.
TEST_F(ShopCellsTest, APurchasesPriceAndItsItemReachTheFileTogether) {
  ASSERT_NO_FATAL_FAILURE(RestartOnMenu(3, 500));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  ASSERT_NO_FATAL_FAILURE(ShowTab(kThemes));
  UiBaseItem* ocean = Cell(kThemes, "theme_ocean");
  ASSERT_TRUE(ocean);
  test::StoreOnDisk disk(dataDir_);
  auto onDisk = [&disk] { return disk.Text("Coin") + " " + disk.Text("IsUnlockItem_theme_ocean"); };
  std::vector<std::string> duringPurchase;
  auto written = PersistentData::Coin().onValueChange.Connect([&] { duringPurchase.push_back(onDisk()); });
  ASSERT_TRUE(game_->TapButton(ocean->btnCoin));
  written.Reset();
  EXPECT_EQ(duringPurchase, (std::vector<std::string>{"500 absent"}));
  EXPECT_EQ(onDisk(), "0 true");
}

TEST_F(ShopCellsTest, TappingAnOwnedItemPutsItInUseAndALockedOneDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(0, 5000));
  PersistentData::IsUnlockItem().SetValue("tube_lab", true);
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  struct Case {
    const char* tapped;
    const char* inUseAfter;
  } cases[] = {
      {"tube_lab", "tube_lab"},          // owned
      {"tube_lab", "tube_lab"},          // already in use: the same id again, the tick stays
      {"tube_crystal", "tube_lab"},      // for sale: a tap on the picture buys nothing
      {"tube_gold", "tube_lab"},         // level 20 not reached
      {"tube_classic", "tube_classic"},  // back to the first
  };
  for (const Case& c : cases) {
    UiBaseItem* cell = Cell(kTubes, c.tapped);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(game_->TapButton(cell->imgPreview ? &cell->imgPreview->GetObject() : nullptr)) << c.tapped;
    game_->StepSeconds(0.2f);
    EXPECT_EQ(PersistentData::UsingTubeId().Value(), c.inUseAfter) << c.tapped;
    for (const char* id : {"tube_classic", "tube_lab", "tube_crystal", "tube_gold"})
      EXPECT_EQ(Visible(Cell(kTubes, id)->groupTick), std::string(id) == c.inUseAfter) << c.tapped << ", tick of " << id;
  }
  EXPECT_EQ(PersistentData::Coin().Value(), 5000);
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("tube_crystal"));
}

}  // namespace
}  // namespace shop_test
