// The screen state machine: the leaving screen hides before the next one shows, screens without
// tweens switch at once, None shows nothing, the backdrop follows the state, the back stack,
// switches asked for during a transition, taps on a leaving screen, and a missing screen.
#include <vector>

#include "PanelsFixture.h"
#include "engine/core/Time.h"

namespace panels_test {
namespace {

// The tests register screens with AddScreen, giving a show and a hide time in seconds or neither,
// then ask the controller for states and run frames to see which screen is up. A switch changes
// the state at once, while the screens follow as their tweens end. What is asked during a
// transition waits for it, so the run times are chosen to end either inside a tween or clearly
// past it.
class UiControllerTest : public PanelsFixture {
 protected:
  std::vector<nUIState> StackTopFirst() const {
    std::vector<nUIState> states;
    // The stack exposes only its top, so a copy is popped and the controller's own stack stays as
    // it was.
    for (auto copy = ui->saveLastStates; !copy.empty(); copy.pop()) states.push_back(copy.top());
    return states;
  }
};

TEST_F(UiControllerTest, TheLeavingScreenFinishesHidingBeforeTheNextOneStartsShowing) {
  TestScreen& menu = AddScreen(nUIState::Menu, 0.3f, 0.5f);
  TestScreen& skin = AddScreen(nUIState::Skin, 0.3f, 0.5f);
  std::vector<nUIState> changes;
  auto changed = ui->onStateChange.Connect([&](nUIState s) { changes.push_back(s); });
  int skinShown = 0;
  long switchFrame = 0;
  // The check sits in the handler so that it measures the very frame in which the shop starts: 0.5
  // s at 60 frames a second is 30 frames.
  auto shown = skin.onShow.Connect([&] {
    EXPECT_GE(eng::Time::FrameCount() - switchFrame, 30) << "the shop starts showing once the menu's 0.5 s hide is over";
    ++skinShown;
  });

  ui->ShowMenu();
  EXPECT_TRUE(menu.IsShow && menu.Visible()) << "nothing to hide: the menu shows at once";
  EXPECT_TRUE(log.ContainsFragment("Transaction Ui state:  to Menu"));
  // This outlasts the menu's 0.3 s show, so the next switch starts from a settled screen and is
  // not held back.
  eng::FrameRunner::RunSeconds(0.5f);

  switchFrame = eng::Time::FrameCount();
  ui->ShowSkin();
  EXPECT_EQ(ui->currentState, nUIState::Skin);
  EXPECT_TRUE(menu.Visible()) << "the menu is still hiding";
  EXPECT_FALSE(skin.Visible());
  // At 0.3 s the 0.5 s hide is still running; the next 0.3 s brings the total to 0.6 s, past its
  // end.
  eng::FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(skinShown, 0);
  eng::FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(skinShown, 1);
  EXPECT_FALSE(menu.Visible()) << "switched off after its hide";
  EXPECT_TRUE(skin.Visible());

  ui->ShowMenu();
  // Enough for the worst case: the 0.2 s left of the shop's show, its 0.5 s hide and the menu's
  // 0.3 s show make 1.0 s.
  eng::FrameRunner::RunSeconds(1.2f);
  EXPECT_TRUE(menu.Visible());
  EXPECT_FALSE(skin.Visible());
  // Each switch pushes the state it leaves: Menu on the way to Skin, then Skin on the way back.
  // The first ShowMenu left no panel and pushed nothing.
  EXPECT_EQ(StackTopFirst(), (std::vector<nUIState>{nUIState::Skin, nUIState::Menu}));
  EXPECT_EQ(changes, (std::vector<nUIState>{nUIState::Menu, nUIState::Skin, nUIState::Menu}));
}

TEST_F(UiControllerTest, ScreensWithoutTweensSwitchWithinTheCall) {
  TestScreen& ingame = AddScreen(nUIState::Ingame);
  TestScreen& endgame = AddScreen(nUIState::Endgame);
  int showDone = 0;
  auto done = endgame.onShowDone.Connect([&] { ++showDone; });
  ui->ShowInGame();
  // No frame runs between these calls and the checks, so the whole switch must happen inside them.
  ui->ShowEndGame();
  EXPECT_FALSE(ingame.Visible());
  EXPECT_FALSE(ingame.IsShow);
  EXPECT_TRUE(endgame.Visible());
  EXPECT_EQ(showDone, 1) << "no show tween: the show is done at once";
  EXPECT_FALSE(ui->InTransition());
}

TEST_F(UiControllerTest, NoneHidesTheScreenAndShowsNothing) {
  TestScreen& ingame = AddScreen(nUIState::Ingame, 0, 0.4f);
  ui->ShowInGame();
  ui->ShowNone();
  // The current panel is cleared at once, while the old screen plays its 0.4 s hide on its own.
  // With no next screen to hold back, this does not count as a transition.
  EXPECT_EQ(ui->currentPanel, nullptr);
  EXPECT_FALSE(ui->InTransition()) << "nothing waits for the hide";
  eng::FrameRunner::RunSeconds(0.6f);
  EXPECT_FALSE(ingame.Visible());
  EXPECT_FALSE(backdrop->ActiveSelf());
  ui->ShowInGame();
  EXPECT_TRUE(ingame.Visible()) << "from None the screen shows at once";
}

TEST_F(UiControllerTest, TheBackdropShowsForTheMenuTheShopAndTheSettingsOnly) {
  // Every state visited below except None needs a screen, since a switch to a missing one leaves
  // the state where it was.
  for (nUIState state : {nUIState::Menu, nUIState::Ingame, nUIState::Endgame, nUIState::Skin, nUIState::Setting})
    AddScreen(state);
  struct Case {
    nUIState state;
    bool backdrop;
  };
  // The expected value flips at every step, so a backdrop that missed a single update would fail
  // the check.
  for (const Case& c : {Case{nUIState::Menu, true}, Case{nUIState::Ingame, false}, Case{nUIState::Skin, true},
                        Case{nUIState::Endgame, false}, Case{nUIState::Setting, true}, Case{nUIState::None, false}}) {
    switch (c.state) {
      case nUIState::Menu: ui->ShowMenu(); break;
      case nUIState::Ingame: ui->ShowInGame(); break;
      case nUIState::Endgame: ui->ShowEndGame(); break;
      case nUIState::Skin: ui->ShowSkin(); break;
      case nUIState::Setting: ui->ShowSetting(); break;
      case nUIState::None: ui->ShowNone(); break;
    }
    EXPECT_EQ(backdrop->ActiveSelf(), c.backdrop) << nUI::ToString(c.state);
  }
}

TEST_F(UiControllerTest, BackToLastStateReturnsWithoutPushingAndRepeatedSwitchesCountOnce) {
  TestScreen& menu = AddScreen(nUIState::Menu);
  TestScreen& setting = AddScreen(nUIState::Setting);
  ui->BackToLastState();  // an empty stack: nothing
  EXPECT_EQ(ui->currentState, nUIState::None);
  ui->ShowMenu();
  EXPECT_TRUE(StackTopFirst().empty()) << "no panel before the menu: nothing to return to";
  ui->ShowSetting();
  // Asking for the current state again must not push it: with Setting on top of Menu, going back
  // would land on Setting.
  ui->ShowSetting();
  EXPECT_EQ(StackTopFirst(), (std::vector<nUIState>{nUIState::Menu}));
  // Going back takes Menu off the stack and does not push Setting, which is why the stack ends up
  // empty.
  ui->BackToLastState();
  EXPECT_EQ(ui->currentState, nUIState::Menu);
  EXPECT_TRUE(menu.Visible());
  EXPECT_FALSE(setting.Visible());
  EXPECT_TRUE(StackTopFirst().empty());
}

TEST_F(UiControllerTest, ASwitchAskedDuringATransitionIsAppliedAfterIt) {
  TestScreen& menu = AddScreen(nUIState::Menu, 0.2f, 0.4f);
  TestScreen& ingame = AddScreen(nUIState::Ingame, 0.2f, 0.4f);
  TestScreen& endgame = AddScreen(nUIState::Endgame, 0.2f, 0.4f);
  ui->ShowMenu();
  eng::FrameRunner::RunSeconds(0.3f);

  ui->ShowInGame();  // the menu starts hiding
  // About 0.05 s into the menu's 0.4 s hide, so the next requests fall in the middle of the
  // transition.
  eng::FrameRunner::Run(3);
  ui->ShowEndGame();  // asked while the in-game screen still waits for the menu
  ui->ShowEndGame();  // a second tap adds nothing
  EXPECT_EQ(ui->PendingSwitches(), 1u);
  EXPECT_EQ(ui->currentState, nUIState::Ingame) << "the state follows what is on its way to the screen";
  // Covers the rest of the first hide, the in-game show and hide and the end screen's show, about
  // 1.15 s together.
  eng::FrameRunner::RunSeconds(2.0f);

  EXPECT_EQ(ui->currentState, nUIState::Endgame);
  EXPECT_EQ(ui->currentPanel, &endgame);
  EXPECT_TRUE(endgame.Visible() && endgame.IsShow);
  EXPECT_FALSE(menu.Visible());
  EXPECT_FALSE(ingame.Visible()) << "only the screen of the current state is left on screen";
  // The queued switch pushes like a direct one: Menu was left for Ingame, then Ingame for Endgame.
  EXPECT_EQ(StackTopFirst(), (std::vector<nUIState>{nUIState::Ingame, nUIState::Menu}));

  // Back to where it came from in the middle of the next transition: the same rule.
  ui->ShowMenu();
  // ShowMenu has just pushed Endgame, so the waiting return must lead there and not to the older
  // Ingame entry.
  ui->BackToLastState();
  eng::FrameRunner::RunSeconds(2.0f);
  EXPECT_EQ(ui->currentState, nUIState::Endgame);
  EXPECT_TRUE(endgame.Visible());
  EXPECT_FALSE(menu.Visible());
}

TEST_F(UiControllerTest, ALeavingScreenTakesNoTaps) {
  TestScreen& menu = AddScreen(nUIState::Menu, 0, 0.5f);
  AddScreen(nUIState::Ingame);
  ui->ShowMenu();
  eng::FrameRunner::Run(2);
  Tap(*menu.button);
  EXPECT_EQ(menu.clicks, 1);
  ui->ShowInGame();
  // Taps are refused from the moment the switch is asked for, although the menu stays visible for
  // its 0.5 s hide.
  EXPECT_FALSE(menu.TakesTaps());
  Tap(*menu.button);
  EXPECT_EQ(menu.clicks, 1) << "the tap on the hiding menu reaches nothing of it";
  EXPECT_TRUE(menu.Visible());
  ui->ShowMenu();  // asked during the hide: the menu comes back after it, and answers again
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(menu.TakesTaps());
  Tap(*menu.button);
  EXPECT_EQ(menu.clicks, 2);
}

TEST_F(UiControllerTest, AMissingScreenIsALoggedErrorAndTheStateStays) {
  TestScreen& menu = AddScreen(nUIState::Menu);
  ui->ShowMenu();
  // The screen has to be looked up before the current one is told to leave. The menu has no
  // tweens, so a hide started by mistake would take it off the screen within this call.
  ui->ShowSkin();
  EXPECT_TRUE(log.ContainsFragment("No screen for state Skin"));
  EXPECT_EQ(ui->currentState, nUIState::Menu);
  EXPECT_TRUE(menu.Visible());
}

TEST_F(UiControllerTest, AScreenDestroyedWhileHidingLetsTheNextOneShow) {
  TestScreen& menu = AddScreen(nUIState::Menu, 0, 1.0f);
  TestScreen& ingame = AddScreen(nUIState::Ingame);
  ui->ShowMenu();
  ui->ShowInGame();
  eng::GetWorld().Destroy(menu.GetObject());
  // Two frames are far less than the 1 s hide, so the in-game screen can appear only because the
  // destroyed menu no longer holds it back.
  eng::FrameRunner::Run(2);
  EXPECT_TRUE(ingame.Visible());
  EXPECT_FALSE(ui->InTransition());
}

}  // namespace
}  // namespace panels_test
