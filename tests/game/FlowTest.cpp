// The game flow around a level, driven through the real game: the win sequence whatever the ad
// does, the win stored at once, the controls across levels, leaving in the middle of a move,
// refused level records, the music across Menu and Continue, and boosters racing a new board.
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/game/Autoplay.h"
#include "doubles/FakeServices.h"
#include "gameplay/Ball.h"
#include "levels/flow/GameController.h"
#include "monetization/Advertising.h"
#include "playerdata/PersistentData.h"
#include "services/RateGameController.h"
#include "ui/panels/PopupAdLoading.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiIngame.h"
#include "ui/sound/SoundController.h"

using namespace testing_game;
using doubles::FakeAdUnitScript;
using nController::GameController;
using nController::PersistentData;
using platform::AdFormat;

namespace {

class FlowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallFakes();
  }
  // A new process: the data kept, the fakes installed and the end screen counted again.
  void Restart() {
    RestartProcess();
    InstallFakes();
  }
  void TearDown() override {
    endGameSubscription_.Reset();
    GameTest::TearDown();
    fakes_.reset();
  }
  // A level that one move wins: the 1 of tube 0 onto the 1s of tube 1.
  static nDataConfig::LevelData OneMoveLevel() { return {"one_move", {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 2, 2}}, {}}; }
  void PlayOneMoveLevel() {
    gameplay().LoadLevel(3, OneMoveLevel(), false, false, false);
    ASSERT_TRUE(WaitUntilPlaying());
  }
  bool Showing(nUI::nUIState state) { return nUI::UiController::gInstance->currentState == state; }

  // Every outside service faked (again after a process restart).
  void InstallFakes() {
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    endGames_ = 0;
    endGameSubscription_ = GameController::onEndGame.Connect([this] { ++endGames_; });
  }

  // A returning player on level 7 (past the level gate of interstitials), playing once the
  // facade has an interstitial loaded.
  void PlayLevelSevenWithAnAdLoaded() {
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(6);
    StartGame();
    eng::FrameRunner::Run(3);
    nUI::UiMenu::gInstance->ClickPlay();
    ASSERT_TRUE(WaitUntilPlaying());
    ASSERT_TRUE(game_->RunUntil([] { return Vantor::Monetization::Advertising::CanShowInterstitial(); }, 60 * 30))
        << "an interstitial has loaded";
  }

  std::optional<doubles::FakeServices> fakes_;
  eng::Subscription endGameSubscription_;
  int endGames_ = 0;
};

struct AdCase {
  const char* name;
  FakeAdUnitScript script;
  float seconds;  // long enough for the case
};

// A never-closing ad is ended by its unit's show timeout (60 s), so the game still hears its close.
std::vector<AdCase> AdCases() {
  FakeAdUnitScript closesTwice = FakeAdUnitScript::ClosesAfter(0.1f).ReportedTwice();
  return {{"closes at once", FakeAdUnitScript::Fills(), 4},
          {"closes late", FakeAdUnitScript::ClosesAfter(4), 9},
          {"closes twice", closesTwice, 4},
          {"fails", FakeAdUnitScript::FailsToShow(), 4},
          {"never closes", FakeAdUnitScript::NeverCloses(), 64}};
}

TEST_F(FlowTest, TheWinReachesTheEndScreenExactlyOnceWhateverTheAdDoes) {
  for (const AdCase& c : AdCases()) {
    Restart();
    fakes_->AdsFollow(c.script);
    PlayLevelSevenWithAnAdLoaded();
    gameplay().CheatWin();
    eng::FrameRunner::RunSeconds(c.seconds);
    EXPECT_EQ(endGames_, 1) << c.name;
    EXPECT_TRUE(Showing(nUI::nUIState::Endgame)) << c.name;
    EXPECT_FALSE(nUI::PopupAdLoading::IsShown()) << c.name << ": the loading pop-up is gone";
    eng::FrameRunner::RunSeconds(12);
    EXPECT_EQ(endGames_, 1) << c.name << ": a late close changes nothing";
  }
}

// The loading pop-up's limit is for an ad that never comes on screen; one on screen holds the win
// until it closes, at the latest when its show times out.
TEST_F(FlowTest, AnInterstitialHoldsTheWinWhileOnScreenAndTheLoadingPopUpsLimitOnlyWhenItNeverCameOn) {
  struct Case {
    const char* name;
    FakeAdUnitScript script;
    float endsAfter;  // seconds after the win sequence asked for the ad
  } cases[] = {
      {"on screen, never closes", FakeAdUnitScript::NeverCloses(), 60},
      {"never reaches the screen", FakeAdUnitScript{.displayFrames = 1 << 20}, 10},
  };
  for (const Case& c : cases) {
    Restart();
    fakes_->AdsFollow(c.script);
    PlayLevelSevenWithAnAdLoaded();
    gameplay().CheatWin();
    eng::FrameRunner::RunSeconds(2.5f + c.endsAfter - 1.0f);
    EXPECT_EQ(endGames_, 0) << c.name;
    eng::FrameRunner::RunSeconds(1.5f);
    EXPECT_EQ(endGames_, 1) << c.name;
    EXPECT_EQ(fakes_->AdPlacements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_to_endgame"})) << c.name;
  }
}

TEST_F(FlowTest, ReplayAfterLevelFiveReplaysExactlyOnceWhateverTheAdDoes) {
  for (const AdCase& c : AdCases()) {
    Restart();
    fakes_->AdsFollow(c.script);
    PlayLevelSevenWithAnAdLoaded();
    GameController::Replay();
    GameController::Replay();  // a second tap while the ad is asked for adds nothing
    eng::FrameRunner::RunSeconds(c.seconds);
    ASSERT_TRUE(WaitUntilPlaying()) << c.name;
    EXPECT_EQ(gameplay().ReplayCount, 1) << c.name;
    EXPECT_EQ(fakes_->AdPlacements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_replay"})) << c.name;
  }
}

TEST_F(FlowTest, TheControlsHideOnLevelOneAndComeBackAfterAWin) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  auto* ingame = nUI::UiIngame::gInstance;
  EXPECT_EQ(ingame->LevelText(), "1");
  EXPECT_FALSE(ingame->ControlsShown()) << "level 1 shows its title only";
  gameplay().CheatWin();
  EXPECT_FALSE(ingame->ControlsShown());
  ASSERT_TRUE(game_->RunUntil([this] { return Showing(nUI::nUIState::Endgame); }, 600));
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiEndgame::gInstance->NextShown(); }, 240));
  ASSERT_TRUE(game_->TapButton(nUI::UiEndgame::gInstance->btnNext));
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(ingame->LevelText(), "2");
  EXPECT_TRUE(ingame->ControlsShown()) << "the win hid them; the next level shows them again";
}

TEST_F(FlowTest, TheEndScreenAndASkipDuringTheEffectsSeeTheStoredWin) {
  int levelAtEndScreen = -1;
  auto seen = GameController::onEndGame.Connect([&] { levelAtEndScreen = PersistentData::PlayingLevel().Value(); });
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CheatWin();
  gameplay().CheatWin();  // twice: the sequence runs once and is not stalled
  ASSERT_TRUE(game_->RunUntil([&] { return endGames_ > 0; }, 600));
  EXPECT_EQ(levelAtEndScreen, 1) << "the end screen reads the advanced counter";

  // Won again, then skipped during the effects and sent to the background: the skip loads the
  // next level, never one beyond it.
  gameplay().ForceNextLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 2);
  gameplay().CheatWin();
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 2);
  gameplay().ForceNextLevel();
  eng::Engine::Get().SetPaused(true);
  eng::Engine::Get().SetPaused(false);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 2) << "only won levels advance";
  EXPECT_EQ(gameplay().PlayingLevel, 3);
}

TEST_F(FlowTest, HomeInTheMiddleOfAMoveLeavesEveryBallOnItsSlotAndTheSolvedBoardWinsOnContinue) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  PlayOneMoveLevel();
  TapTube(0);
  eng::FrameRunner::Run(12);
  TapTube(1);   // the winning move starts its flight
  nUI::UiIngame::gInstance->ClickHome();
  eng::FrameRunner::RunSeconds(2);
  EXPECT_TRUE(Showing(nUI::nUIState::Menu));
  EXPECT_FALSE(gameplay().IsWin) << "nothing is won behind the menu";
  nUI::UiMenu::gInstance->ClickContinue();
  eng::FrameRunner::Run(3);
  for (const nGameplay::Tube* t : scene_.container->AllTubes)
    for (const nGameplay::Ball* ball : t->balls) {
      EXPECT_NEAR(ball->GetTransform().LocalPosition().y, 0, 1e-4) << "on its slot";
      EXPECT_FALSE(ball->IsBallMoving);
      EXPECT_EQ(ball->DrawOrder(), nGameplay::Ball::kRestDrawOrder);
    }
  EXPECT_TRUE(gameplay().IsWin) << "the solved board is won on Continue";
  ASSERT_TRUE(game_->RunUntil([this] { return endGames_ == 1; }, 600));
}

TEST_F(FlowTest, RecordsTheBoardCannotShowAreRefusedAndThePlayerMovesOn) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> tubes;
  };
  const std::vector<Case> cases = {
      {"no tubes", {}},
      {"more tubes than the pool", std::vector<std::vector<int>>(21, {0, 1})},
      {"a tube of no slot", {{0, 1}, {}}},
      {"a tube of more slots than anchors", {{0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1}}},
      {"a colour with no ball picture", {{0, 15}, {0, 15}}},
  };
  for (const Case& c : cases) {
    Restart();
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(3);
    StartGame();
    eng::FrameRunner::Run(3);
    eng::LogCapture log;
    gameplay().LoadLevel(4, {c.name, c.tubes, {}}, false, false, false);
    ASSERT_TRUE(WaitUntilPlaying()) << c.name << ": the next level that loads plays";
    EXPECT_TRUE(log.ContainsFragment("cannot be played")) << c.name;
    EXPECT_EQ(gameplay().PlayingLevel, 5) << c.name;
    EXPECT_EQ(PersistentData::PlayingLevel().Value(), 4) << c.name;
  }
}

TEST_F(FlowTest, ARefusedRecordPastTheCatalogueEndLeadsToTheMenu) {
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(1'000'000);  // where the stage walk repeats the last stage
  StartGame();
  eng::FrameRunner::Run(3);
  gameplay().LoadLevel(1'000'001, {"broken", {}, {}}, false, false, false);
  eng::FrameRunner::Run(5);
  EXPECT_TRUE(Showing(nUI::nUIState::Menu));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 1'000'000) << "nothing skipped";
}

TEST_F(FlowTest, MenuThenContinueWithinTheFadeBringsTheMusicBack) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  auto* sound = nController::SoundController::gInstance;
  eng::FrameRunner::RunSeconds(1.2f);
  nUI::UiIngame::gInstance->ClickHome();
  eng::FrameRunner::RunSeconds(0.4f);  // the music is fading out
  nUI::UiMenu::gInstance->ClickContinue();
  eng::FrameRunner::RunSeconds(2.0f);
  EXPECT_TRUE(sound->musicLoop->IsPlaying());
  EXPECT_NEAR(sound->musicLoop->Volume(), nController::SoundController::kMusicVolume, 1e-3);
}

TEST_F(FlowTest, AnAddedTubeStillWaitingDoesNotGrowTheNextBoard) {
  StartGame(/*startFlow=*/false);
  eng::FrameRunner::Run(2);
  PlayOneMoveLevel();
  auto activeTubes = [this] {
    int n = 0;
    for (const nGameplay::Tube* t : scene_.container->AllTubes) n += t->GetObject().ActiveSelf();
    return n;
  };
  const int before = activeTubes();
  gameplay().IncreaseTube();
  eng::FrameRunner::RunSeconds(0.2f);
  gameplay().Replay();
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(activeTubes(), before);
}

}  // namespace

namespace {

TEST_F(FlowTest, WinningShownLevelTenOpensTheRatingPromptInsteadOfAnInterstitial) {
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(9);  // shown level 10
  StartGame();
  eng::FrameRunner::Run(3);
  nUI::UiMenu::gInstance->ClickPlay();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CheatWin();
  eng::FrameRunner::RunSeconds(3.0f);
  EXPECT_EQ(nController::RateGameController::Page(), 1) << "the prompt opened at its first page";
  EXPECT_TRUE(fakes_->AdPlacements(AdFormat::Interstitial).empty());
  eng::FrameRunner::RunSeconds(3.0f);
  EXPECT_EQ(endGames_, 0) << "game time stands still while the prompt is open";
  nController::RateGameController::ClickX();
  ASSERT_TRUE(game_->RunUntil([this] { return endGames_ == 1; }, 200));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 10);
}

}  // namespace

namespace {

TEST_F(FlowTest, AutoplaySkipsALevelItCannotWinThroughTheGamesOwnSkip) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CurrentLevelData.steps.clear();  // nothing to tap: the level cannot be won
  std::vector<std::string> lines;
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 2;
  autoplay.maxFramesPerLevel = 600;
  autoplay.report = [&lines](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(game_->RunUntil([&] { return autoplay.Finished(); }, 20000));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "level 1 (main_0001): failed after 0 moves, skipped");
  EXPECT_EQ(lines[1].rfind("level 2 (main_0002): won in ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "autoplay: 1 won, 1 failed");
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 2) << "the skip and the win, nothing else";
}

}  // namespace
