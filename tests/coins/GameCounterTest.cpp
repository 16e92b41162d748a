// The counter in the real game: on the menu, in a level and on the end screen, on every window
// shape, with coins flying from a tube over the board.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/Display.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "playerdata/PersistentData.h"
#include "tests/support/TempFolder.h"
#include "ui/coins/CoinController.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"

namespace {

using nController::PersistentData;
using nUI::UiController;
using nUI::nButtonCoin::CoinController;

// Runs the whole game without a window on a temporary data folder. The static helpers read the
// live controller through gInstance, so they may be used only after StartReturningPlayer has
// brought the game up.
class CoinGameTest : public ::testing::Test {
 protected:
  void SetUp() override { game::ResetProcess(); }
  void TearDown() override {
    // The game is destroyed before the process-wide state it runs on is reset.
    game_.reset();
    game::ResetProcess();
  }
  // A returning player with `coins`, on a window of the given size.
  void StartReturningPlayer(int coins, int width = 540, int height = 960) {
    eng::Paths::SetDataDir(folder_.Path());
    eng::Settings::Open(folder_.Path());
    // Level and balance are stored before the game is created, so it starts up with them as it
    // would for a player coming back.
    PersistentData::PlayingLevel().Value(3);
    PersistentData::Coin().Value(coins);
    game::HeadlessOptions options;
    options.dataDir = folder_.Path();
    options.width = width;
    options.height = height;
    options.quiet = true;
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
    game_->Step(3);
    ASSERT_NE(CoinController::gInstance, nullptr);
  }
  static CoinController& coins() { return *CoinController::gInstance; }
  static bool CounterVisible() { return coins().btnCoin->ActiveInHierarchy(); }
  static std::string Shown() { return coins().txtCoinAmount->Text(); }
  static bool InState(UiController::nUIState state) { return UiController::gInstance->currentState == state; }

  test::TempFolder folder_{"tubesort-coin-game"};
  std::unique_ptr<game::HeadlessGame> game_;
};

// Follows one balance of 250 through the three states in the order a player meets them, checking
// the counter again after each change of screen.
TEST_F(CoinGameTest, TheBalanceShowsOnTheMenuInTheLevelAndOnTheEndScreen) {
  StartReturningPlayer(250);
  ASSERT_TRUE(InState(UiController::nUIState::Menu));
  EXPECT_TRUE(CounterVisible());
  EXPECT_EQ(Shown(), "250");

  ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
  ASSERT_TRUE(game_->WaitUntilPlaying());
  EXPECT_TRUE(CounterVisible()) << "in the level";

  // Ends the level without playing its moves. The wait that follows asks for both the state and
  // IsShow, because the state alone can change before the screen is up.
  game_->Scene().gameplay->CheatWin();
  // The end screen shows once the in-game screen has finished hiding.
  ASSERT_TRUE(game_->RunUntil(
      [] { return InState(UiController::nUIState::Endgame) && nUI::UiEndgame::gInstance->IsShow; }, 600));
  EXPECT_TRUE(CounterVisible()) << "on the end screen";
  EXPECT_EQ(Shown(), "250") << "no game flow pays coins yet";
}

// Pays out during a level, starting from a tube's position in the world, and follows the coins
// until the counter has taken them in.
TEST_F(CoinGameTest, CoinsFlyFromATubeOverTheBoardAndScreensIntoTheCounter) {
  StartReturningPlayer(100);
  ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
  ASSERT_TRUE(game_->WaitUntilPlaying());
  eng::Object& canvas = *coins().GetObject().Parent();
  // Later siblings are drawn over earlier ones, so the last index puts the flying coins above the
  // screens.
  EXPECT_EQ(coins().GetObject().SiblingIndex(), canvas.ChildCount() - 1)
      << "drawn after every screen of the canvas, which itself is drawn over the board";

  coins().FlyCoinVfx(60, game_->TubeAt(0).GetTransform().Position());
  // The payment is stored inside the call, 100 + 60 = 160, before a frame has run. The 60 coins
  // are shown by 20 flying ones.
  EXPECT_EQ(PersistentData::Coin().Value(), 160);
  EXPECT_EQ(coins().FlyingCoinCount(), 20u);
  ASSERT_TRUE(game_->RunUntil([] { return !coins().IsAnimating(); }, 300));
  EXPECT_EQ(Shown(), "160");
  EXPECT_EQ(coins().FlyingCoinCount(), 0u);
}

struct Window {
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Window. Without it a failing case would print the raw bytes of the struct.
void PrintTo(const Window& window, std::ostream* out) { *out << window.width << " x " << window.height; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CounterOnEveryWindow : public CoinGameTest, public ::testing::WithParamInterface<Window> {};

TEST_P(CounterOnEveryWindow, SitsWhollyOnScreenInTheMenusCoinSlot) {
  // Seven digits make the number wide, which puts the width check at the end of the test under
  // strain.
  StartReturningPlayer(1234567, GetParam().width, GetParam().height);
  const eng::Rect onScreen = eng::RequireRect(*coins().btnCoin).ScreenRect();
  const eng::Rect slot = eng::RequireRect(*nUI::UiMenu::gInstance->coinSlot).ScreenRect();
  const eng::Vec2 screen = eng::Display::Size();
  EXPECT_NEAR(onScreen.x, slot.x, 1) << "stands in the menu's slot, from its left edge";
  // Vertical centres are compared instead of top edges, so the counter and the slot may differ in
  // height. The tolerance is one pixel.
  EXPECT_NEAR(onScreen.y + onScreen.h / 2, slot.y + slot.h / 2, 1);
  EXPECT_GE(onScreen.x, 0);
  EXPECT_LE(onScreen.x + onScreen.w, screen.x);
  EXPECT_GE(onScreen.y, 0);
  // The limit follows the window: 240 pixels down on 540 x 960, but only 180 on the wide 1280 x
  // 720.
  EXPECT_LE(onScreen.y + onScreen.h, screen.y / 4) << "top quarter";
  const auto& number = *coins().txtCoinAmount;
  EXPECT_LE(number.PreferredSize().x, eng::RequireRect(number.GetObject()).Size().x) << "a seven-digit balance fits";
}

INSTANTIATE_TEST_SUITE_P(Coins, CounterOnEveryWindow,
                         ::testing::Values(Window{540, 960}, Window{1280, 720}, Window{360, 780}, Window{1080, 1920}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so this
                           // gives 540x960 where PrintTo writes spaces.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
