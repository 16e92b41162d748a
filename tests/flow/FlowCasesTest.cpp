// The game flow between menu, normal levels, special levels, replay and the end of a level,
// driven through the real game: where the game opens, hide levels, replay through the
// interstitial, the special-level offer after every fifth level and its answers, Home during a
// special level, and the reports of the menu's buttons.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FakeServices.h"
#include "engine/core/Log.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"
#include "tests/game/GameFixture.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiPopUpMessageBox.h"
#include "ui/panels/UiSetting.h"
#include "ui/popup/ToastView.h"
#include "ui/skin/UiSkin.h"
#include "ui/rating/RateGamePrompt.h"
#include "ui/sound/SoundController.h"
#include "tests/support/EndScreenRewards.h"

namespace {

using doubles::FakeAdUnitScript;
using nController::GameController;
using nController::PersistentData;
using nUI::nUIState;
using nUI::PopUpSpecialLevel;
using nUI::UiController;
using nUI::nMessageBox::UiPopUpMessageBox;
using platform::AdFormat;

// Fixture whose cases each start with StartAt, which rebuilds the process state, the fake services
// and the game, so one test may call it several times. After it returns, the helpers tap real
// buttons and step frames, and the fakes and the recorded states hold only what happened since
// that start.
class FlowCasesTest : public testing_game::GameTest {
 protected:
  // The base class is torn down while the fakes are still installed, and only then are they
  // released.
  void TearDown() override {
    GameTest::TearDown();
    fakes_.reset();
  }
  // A new process on the kept data, every service faked, the player at `playingLevel`.
  void StartAt(int playingLevel, int playingSpecial = 0) {
    RestartProcess();
    // Emptied before the next line because emplace evaluates its argument first: without this,
    // Install would run while the previous set still existed, and that set would be destroyed
    // after the new one was installed.
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    PersistentData::Init();
    // Both counters are written after Init and before StartGame, so the game opens on them as if
    // they had been kept from earlier play.
    PersistentData::PlayingLevel().Value(playingLevel);
    PersistentData::PlayingLevelSpecial().Value(playingSpecial);
    StartGame();
    // Cleared and connected after StartGame, so the list holds only the state changes from here
    // on, starting with the frames run below.
    states_.clear();
    stateSubscription_ = UiController::gInstance->onStateChange.Connect([this](nUIState s) { states_.push_back(s); });
    eng::FrameRunner::Run(3);
  }
  bool Showing(nUIState state) const { return UiController::gInstance->currentState == state; }
  // Shows asks the panel itself whether it takes taps, while Showing reads the controller's state.
  // The two can differ during a transition, so tests that go on to tap need this one. A null panel
  // counts as not shown.
  bool Shows(const lib::tarn::UI::BaseUI::PanelUI* panel) const { return panel && panel->TakesTaps(); }
  // Wins the level on the board and waits for the end screen to take taps and its Next to
  // have grown in. A rating prompt the win brings (at its level thresholds) is closed, and the
  // rewards it reaches (the coin wheel, a new skin) are taken without an ad, as a player who
  // does neither would.
  void WinToEndScreen() {
    gameplay().CheatWin();
    // The condition also acts: at each check it closes a rating prompt and takes a waiting reward,
    // since either could keep the end screen from taking taps. It holds only once the state, the
    // panel and the Next button are all ready.
    ASSERT_TRUE(game_->RunUntil(
        [this] {
          if (auto* prompt = nUI::nRating::RateGamePrompt::gInstance; Shows(prompt)) Tap(prompt->btnClose);
          test::TakeEndScreenReward(*game_);
          return Showing(nUIState::Endgame) && Shows(nUI::UiEndgame::gInstance) && nUI::UiEndgame::gInstance->NextShown();
        },
        900));
    eng::FrameRunner::RunSeconds(nUI::UiEndgame::kNextGrowSeconds);
  }
  bool Tap(const eng::Object* button) { return game_->TapButton(button); }
  // The tap must land, or the helper stops before waiting. An ASSERT in a void helper leaves only
  // that helper, so the calling test runs on to its own checks.
  void TapAndWait(const eng::Object* button, float seconds = 1.0f) {
    ASSERT_TRUE(Tap(button));
    eng::FrameRunner::RunSeconds(seconds);
  }
  void PlayFromMenu() {
    ASSERT_TRUE(Showing(nUIState::Menu));
    ASSERT_TRUE(Tap(nUI::UiMenu::gInstance->btnPlay));
    ASSERT_TRUE(WaitUntilPlaying());
  }
  // Gives the "position" of each recorded "click_button" event in the order they were reported.
  // The list starts empty again with the new fakes of each StartAt.
  std::vector<std::string> Clicks() const {
    std::vector<std::string> positions;
    for (const auto& event : fakes_->analytics->Named("click_button")) positions.push_back(event.Parameter("position"));
    return positions;
  }

  // Optional so that a set can be destroyed and replaced within one test.
  std::optional<doubles::FakeServices> fakes_;
  std::vector<nUIState> states_;
  eng::Subscription stateSubscription_;
};

// A stored level of 0 means nothing has been won yet, so the game goes directly into level 1. A
// stored 3 opens the menu with the board inactive.
TEST_F(FlowCasesTest, ANewPlayerLandsInLevelOneAndAReturningPlayerOnTheMenu) {
  StartAt(0);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 1);
  EXPECT_TRUE(std::find(states_.begin(), states_.end(), nUIState::Menu) == states_.end()) << "no menu on the way";
  EXPECT_TRUE(scene_.board->ActiveSelf());

  StartAt(3);
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(Showing(nUIState::Menu));
  EXPECT_TRUE(Shows(nUI::UiMenu::gInstance));
  EXPECT_FALSE(scene_.board->ActiveSelf()) << "the board waits behind the menu";
  EXPECT_FALSE(gameplay().IsPlaying);
}

// The stored number is the last level won, so Play loads the one after it: a stored 4 shows level
// 5, whose balls are hidden, and a stored 5 shows level 6, whose balls are not.
TEST_F(FlowCasesTest, PlayLoadsTheNextShownLevelAndHidesItsBallsOnTheHideLevels) {
  struct Case {
    int playingLevel;
    int shownLevel;
    bool hide;
  };
  for (const Case& c : {Case{3, 4, false}, Case{4, 5, true}, Case{5, 6, false}, Case{7, 8, true}}) {
    StartAt(c.playingLevel);
    PlayFromMenu();
    EXPECT_EQ(gameplay().PlayingLevel, c.shownLevel) << c.playingLevel;
    EXPECT_EQ(gameplay().IsHideLevel, c.hide) << c.playingLevel;
    EXPECT_FALSE(gameplay().IsPlayingSpecialLevel);
    EXPECT_TRUE(Showing(nUIState::Ingame));
  }
}

// The cases give the stored level, not the one on the board: a stored 5 replays level 6 without
// asking, and a stored 6 replays level 7 and asks.
TEST_F(FlowCasesTest, ReplayGoesThroughTheInterstitialOnlyAfterLevelFive) {
  struct Case {
    int playingLevel;
    bool asksTheFacade;  // the bridge hands "ingame_replay" to the advertising facade
  };
  for (const Case& c : {Case{5, false}, Case{6, true}}) {
    StartAt(c.playingLevel);
    PlayFromMenu();
    // Capturing begins after the level has loaded, so only messages from the replay are looked at.
    eng::LogCapture log;
    nUI::UiIngame::gInstance->ClickReplay();
    // The level was already playing before the click, so IsPlaying alone could hold at once. The
    // replay count shows that the restart really took place.
    ASSERT_TRUE(game_->RunUntil([this] { return gameplay().ReplayCount == 1 && gameplay().IsPlaying; }, 900))
        << c.playingLevel;
    EXPECT_EQ(log.ContainsFragment("Call Show Interstitial"), c.asksTheFacade) << c.playingLevel;
  }
}

TEST_F(FlowCasesTest, AfterTheFifthLevelNextOffersTheSpecialLevelAndPlayingItAdvancesItsSequenceOnce) {
  // Level 5 is on the board with two special levels already counted, so the win stores 5 and the
  // special level offered is number 3.
  StartAt(4, 2);
  PlayFromMenu();
  WinToEndScreen();
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 5);
  auto* offer = PopUpSpecialLevel::gInstance;
  ASSERT_NE(offer, nullptr);
  TapAndWait(nUI::UiEndgame::gInstance->btnNext);
  EXPECT_TRUE(Shows(offer)) << "the offer, not the next level";
  EXPECT_FALSE(nUI::UiEndgame::gInstance->groupUI->ActiveSelf()) << "the end screen's content steps aside";
  EXPECT_FALSE(gameplay().IsPlaying);

  TapAndWait(offer->btnPlay, 0.1f);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_TRUE(gameplay().IsPlayingSpecialLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 5) << "a special level carries the number of the level just won";
  EXPECT_EQ(gameplay().CurrentLevelData.puzzle_id, "special_0003") << "the third special level, as counted";
  // The counter moves from 2 to 3 when the special level is started, not when it is won, which is
  // why the win below must leave it at 3.
  EXPECT_EQ(PersistentData::PlayingLevelSpecial().Value(), 3);
  EXPECT_FALSE(offer->IsShow);

  WinToEndScreen();
  EXPECT_EQ(PersistentData::PlayingLevelSpecial().Value(), 3) << "the win does not advance it again";
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 5) << "nor the normal level";
  // The stored level is still 5, the same number that brought the offer before. Next must
  // therefore go by the kind of level just finished, or the offer would come up again instead of
  // level 6.
  TapAndWait(nUI::UiEndgame::gInstance->btnNext, 0.1f);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_FALSE(Shows(offer)) << "after a special level Next goes straight on";
  EXPECT_FALSE(gameplay().IsPlayingSpecialLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 6);
}

TEST_F(FlowCasesTest, DecliningTheOfferReportsItAdvancesTheSequenceAndPlaysTheNextLevel) {
  // Level 10 is on the board and four special levels are counted. Declining uses up the fifth, so
  // the counter becomes 5 and play continues with level 11.
  StartAt(9, 4);
  PlayFromMenu();
  WinToEndScreen();
  TapAndWait(nUI::UiEndgame::gInstance->btnNext);
  auto* offer = PopUpSpecialLevel::gInstance;
  ASSERT_TRUE(Shows(offer));
  TapAndWait(offer->btnNo, 0.1f);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_FALSE(gameplay().IsPlayingSpecialLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 11);
  EXPECT_EQ(PersistentData::PlayingLevelSpecial().Value(), 5);
  const auto declined = fakes_->analytics->Named("level_special");
  ASSERT_FALSE(declined.empty());
  // The latest report is the one checked, so earlier events of the same name do not matter.
  EXPECT_EQ(declined.back().Parameter("action_name"), "_decline");
  EXPECT_EQ(declined.back().Parameter("level"), "5") << "the declined one, counted from 1";
}

TEST_F(FlowCasesTest, HomeAsksFirstOnlyDuringASpecialLevelAndContinueThenStartsTheNormalLevel) {
  // A normal level: straight to the menu, and Continue resumes it.
  StartAt(3);
  PlayFromMenu();
  nUI::UiIngame::gInstance->ClickHome();
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_FALSE(Shows(UiPopUpMessageBox::gInstance));
  EXPECT_TRUE(Showing(nUIState::Menu));
  EXPECT_TRUE(gameplay().CanContinue);

  // A special level: the question first; closing it keeps the level going.
  StartAt(5);
  eng::FrameRunner::Run(2);
  // The record may be absent, so it is checked before it is dereferenced. Starting it directly
  // avoids winning a level and accepting the offer first.
  auto record = nController::nLevelManager::LevelManager::GetPlayingSpecialLevelData();
  ASSERT_TRUE(record);
  GameController::PlaySpecialLevel(*record);
  ASSERT_TRUE(WaitUntilPlaying());
  auto* box = UiPopUpMessageBox::gInstance;
  ASSERT_NE(box, nullptr);
  nUI::UiIngame::gInstance->ClickHome();
  eng::FrameRunner::RunSeconds(0.5f);
  ASSERT_TRUE(Shows(box));
  EXPECT_EQ(box->txtMessage->LocalizationKey, "SpecialLevel.Quit");
  // The question lies over the level: the controller's state stays Ingame until the answer is OK.
  EXPECT_TRUE(Showing(nUIState::Ingame));
  TapAndWait(box->btnClose);
  EXPECT_TRUE(gameplay().IsPlaying) << "closed: the special level goes on";

  nUI::UiIngame::gInstance->ClickHome();
  eng::FrameRunner::RunSeconds(0.5f);
  TapAndWait(box->btnOk);
  EXPECT_TRUE(Showing(nUIState::Menu));
  EXPECT_FALSE(gameplay().CanContinue) << "leaving a special level clears it";

  // With the special level cleared there is nothing to resume, so Continue starts the normal level
  // after the stored 5.
  nUI::UiMenu::gInstance->ClickContinue();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_FALSE(gameplay().IsPlayingSpecialLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 6);
}

TEST_F(FlowCasesTest, TheMenusSettingAndShopButtonsAreReported) {
  StartAt(3);
  nUI::UiMenu::gInstance->ClickSetting();
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(Showing(nUIState::Setting));
  nUI::UiSetting::gInstance->ClickBack();
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(Showing(nUIState::Menu)) << "the settings' Back returns to the menu";
  nUI::UiMenu::gInstance->ClickSkin();
  eng::FrameRunner::Run(2);
  // The list must match exactly, so it also shows that the settings' Back reported no click under
  // this event name.
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"menu_setting", "menu_shopskin"}));
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(Showing(nUIState::Skin));
  nUI::nPanel::UiSkin::gInstance->ClickBack();
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(Showing(nUIState::Menu)) << "the shop's Back returns to the menu";
}

TEST_F(FlowCasesTest, TheInGameMusicStartsWithTheInGameScreenExceptInTheCaptureBuild) {
  for (bool capture : {false, true}) {
    StartAt(3);
    // Set after StartAt, which starts the game anew, and before the in-game screen is shown, so
    // that the flag is in place when the music would start.
    nController::GameManager::gInstance->isBuildCreative = capture;
    UiController::gInstance->ShowInGame();  // the capture build's boards are its own: the screen alone
    eng::FrameRunner::RunSeconds(0.5f);
    EXPECT_TRUE(Showing(nUIState::Ingame));
    EXPECT_EQ(nController::SoundController::gInstance->musicLoop->IsPlaying(), !capture) << capture;
  }
}

TEST_F(FlowCasesTest, ASkipWithoutAnAdTellsThePlayerInAToast) {
  StartAt(3);
  // Must follow StartAt, because that call replaces the fakes and would drop a script given to the
  // earlier set.
  fakes_->AdsFollow(FakeAdUnitScript::NoFill());
  PlayFromMenu();
  nUI::UiIngame::gInstance->ClickSkipLevel();
  eng::FrameRunner::Run(2);
  ASSERT_NE(nUI::ToastView::gInstance, nullptr);
  EXPECT_TRUE(nUI::ToastView::gInstance->IsShowing());
  EXPECT_EQ(nUI::ToastView::gInstance->Text(), "ADS not available!");
  // A stored 3 puts level 4 on the board, and the refused skip leaves it there.
  EXPECT_EQ(gameplay().PlayingLevel, 4) << "no skip without the ad";
}

}  // namespace
