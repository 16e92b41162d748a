// When the counter shows and what it shows, and the plain label that follows the balance.
#include "CoinFixture.h"
#include "ui/coins/UiButtonCoin.h"

using namespace coins_test;

namespace {

// Two listed screens overlap on purpose. With B up and A joining, hiding B still leaves one listed
// screen, so the counter stays; hiding A leaves none and it goes. The unlisted screen's steps show
// that its coming and going moves nothing either way.
TEST_F(CoinFixture, TheCounterShowsWhileAnyListedScreenShows) {
  PersistentData::Coin().Value(100);
  shownB->SShow();  // already showing when the counter starts
  // BuildCounter is bypassed because B has to be showing before the counter's first frame. The
  // fixture's controller is still set, since CounterVisible and Shown read through it.
  auto& coins = *(controller = &nUI::nButtonCoin::BuildCoinCounter(canvas->GetObject(), {shownA, shownB}));
  eng::FrameRunner::Run(1);
  EXPECT_TRUE(CounterVisible()) << "checked once at start";

  struct Step {
    const char* what;
    PanelUI* panel;
    bool show;
    bool counterVisible;
  };
  const Step steps[] = {
      {"the other listed screen shows too", shownA, true, true},
      {"one of two listed screens hides", shownB, false, true},
      {"the last listed screen hides", shownA, false, false},
      {"an unlisted screen shows", unlisted, true, false},
      {"a listed screen shows over it", shownB, true, true},
      {"the unlisted screen hides", unlisted, false, true},
      {"the listed screen hides", shownB, false, false},
  };
  for (const Step& step : steps) {
    if (step.show)
      step.panel->SShow();
    else
      step.panel->HHide();
    EXPECT_EQ(CounterVisible(), step.counterVisible) << step.what;
  }

  // A balance written while the counter was away shows when it comes back.
  PersistentData::Coin().Value(345);
  shownA->SShow();
  EXPECT_EQ(Shown(), "345");
  (void)coins;
}

TEST_F(CoinFixture, TheCounterStopsFollowingAScreenThatIsGone) {
  BuildCounter(100);
  shownB->SShow();
  // B goes without a HHide call, so the counter has to let go of it by itself. If B still counted,
  // hiding A would leave the counter up.
  eng::GetWorld().Destroy(shownB->GetObject());
  eng::FrameRunner::Run(1);
  shownA->SShow();
  shownA->HHide();
  EXPECT_FALSE(CounterVisible()) << "the gone screen no longer counts as shown";
}

TEST_F(CoinFixture, AScreenShowingMidAnimationKeepsTheNumberWhereTheAnimationIs) {
  auto& coins = BuildCounter(300);
  shownA->SShow();
  coins.AnimateCoinVfx(-200);
  eng::FrameRunner::Run(4);
  const std::string midway = Shown();
  // Guards the comparison below: had the count from 300 down to 100 already ended, an unchanged
  // number would prove nothing.
  ASSERT_NE(midway, "100");
  shownB->SShow();
  EXPECT_EQ(Shown(), midway);
  RunUntilSettled();
  EXPECT_EQ(Shown(), "100");
}

TEST_F(CoinFixture, APlainCoinLabelJumpsToTheBalanceWhileTheCounterStillCounts) {
  auto& coins = BuildCounter(100);
  shownA->SShow();
  auto& labelObject = eng::GetWorld().CreateObject("ShopCoins", &canvas->GetObject());
  eng::RequireRect(labelObject);
  auto& text = labelObject.AddComponent<eng::UIText>();
  auto& label = labelObject.AddComponent<nUI::nButton::UiButtonCoin>();
  label.txtCoin = &text;
  labelObject.SetActive(false);
  // The component was added before txtCoin was set, so the label is switched off and on to become
  // active once more with its text in place.
  labelObject.SetActive(true);
  EXPECT_EQ(text.Text(), "100") << "shows the balance when it becomes active";

  // The stored balance goes from 100 to 200 inside the call and the label follows at once, while
  // the counter's own number waits for the coins.
  coins.FlyCoinVfx(100, {0, 0, 0});
  EXPECT_EQ(text.Text(), "200");
  EXPECT_EQ(Shown(), "100") << "while the counter has yet to count";
  coins.AnimateCoinVfx(-150);
  EXPECT_EQ(text.Text(), "50");

  labelObject.SetActive(false);
  PersistentData::Coin().Value(75);
  EXPECT_EQ(text.Text(), "50") << "an inactive label does not follow";
  labelObject.SetActive(true);
  EXPECT_EQ(text.Text(), "75");
  // Played from 100, the two changes alone would end on 50; the 75 written directly has to win.
  RunUntilSettled();
  EXPECT_EQ(Shown(), "75") << "the counter ends on the balance as stored";
}

TEST_F(CoinFixture, AControllerThatIsSwitchedOffDropsItsCoinsAndShowsTheBalanceWhenBack) {
  auto& coins = BuildCounter(100);
  shownA->SShow();
  coins.FlyCoinVfx(100, {0, 0, 0});
  coins.AnimateCoinVfx(-20);
  // Five frames leave the coins in the air, so switching off has something to drop. Both changes
  // are already stored by then: 100 + 100 - 20 = 180.
  eng::FrameRunner::Run(5);
  coins.GetObject().SetActive(false);
  eng::FrameRunner::Run(1);
  EXPECT_EQ(coins.FlyingCoinCount(), 0u);
  EXPECT_FALSE(coins.IsAnimating());
  coins.GetObject().SetActive(true);
  EXPECT_EQ(Shown(), "180");
  coins.AnimateCoinVfx(20);
  RunUntilSettled();
  EXPECT_EQ(Shown(), "200") << "a later change starts from the stored balance";
}

}  // namespace

namespace {

// BuildCounter is not called here, so the fixture's controller stays null and helpers such as
// Shown cannot be used.
TEST_F(CoinFixture, AControllerWithoutACounterStillStoresTheChangeAndSaysWhy) {
  PersistentData::Coin().Value(100);
  auto& bare = eng::GetWorld().CreateObject("BareCoins", &canvas->GetObject()).AddComponent<CoinController>();
  eng::FrameRunner::Run(1);
  bare.FlyCoinVfx(50, {0, 0, 0});
  EXPECT_EQ(PersistentData::Coin().Value(), 150);
  EXPECT_FALSE(bare.IsAnimating());
  EXPECT_TRUE(log.Contains("CoinController has no coin counter: the balance changes without coins flying"));
}

}  // namespace
