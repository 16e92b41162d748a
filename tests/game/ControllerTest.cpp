#include <functional>
#include <optional>

#include "GameFixture.h"
#include "doubles/FakeServices.h"
#include "monetization/Advertising.h"
#include "levels/flow/GameController.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"

using namespace testing_game;
using nController::GameController;
using nController::PersistentData;
using platform::AdFormat;

namespace {

class ControllerTest : public GameTest {
 protected:
  // Interstitials stay on screen until the test closes them; a close is reported twice, as a
  // confused network might.
  void HoldInterstitials() {
    fakes_.emplace(doubles::FakeServices::Install());
    fakes_->AdsFollow(doubles::FakeAdUnitScript::NeverCloses().ReportedTwice());
  }
  // Closes the full-screen ad on screen, on whichever network shows it; false when none is.
  bool CloseTheAdOnScreen() {
    for (const auto& network : {fakes_->admob, fakes_->applovin, fakes_->fairbid})
      for (const auto& call : network->Calls())
        if (call.what == "show" && network->IsShowing(call.unitId)) return network->Close(call.unitId);
    return false;
  }
  std::optional<doubles::FakeServices> fakes_;
};

TEST_F(ControllerTest, TheThirdReplayInARowOffersTheSkip) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  auto* skip = nUI::UiIngame::gInstance->btnSkipLevel;
  for (int replay = 1; replay <= 3; ++replay) {
    GameController::Replay();  // PlayingLevel 0: no interstitial first
    ASSERT_TRUE(WaitUntilPlaying());
    EXPECT_EQ(gameplay().ReplayCount, replay);
    EXPECT_EQ(skip->ActiveSelf(), replay == 3) << "after replay " << replay;
  }
  gameplay().ForceNextLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().ReplayCount, 0);
  EXPECT_FALSE(skip->ActiveSelf());
  EXPECT_EQ(gameplay().PlayingLevel, 2);
}

TEST_F(ControllerTest, TheLevelAdvancesWhileTheInterstitialShowsAndEndsOnce) {
  HoldInterstitials();
  int endGames = 0;
  GameController::onEndGame.Subscribe([&endGames] { ++endGames; });
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(6);  // shown level 7: past the level gate of interstitials
  StartGame();
  eng::FrameRunner::Run(3);
  nUI::UiMenu::gInstance->ClickPlay();
  ASSERT_TRUE(WaitUntilPlaying());
  ASSERT_TRUE(game_->RunUntil([] { return Vantor::Monetization::Advertising::CanShowInterstitial(); }, 60 * 30));
  gameplay().CheatWin();
  eng::FrameRunner::RunSeconds(2.6f);
  ASSERT_EQ(fakes_->AdPlacements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_to_endgame"}));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 7) << "advanced while the ad shows";
  EXPECT_EQ(endGames, 0);
  ASSERT_TRUE(CloseTheAdOnScreen());  // reports the close twice
  eng::FrameRunner::Run(3);
  EXPECT_EQ(endGames, 1);
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 7);
}

TEST_F(ControllerTest, TheWinIsStoredTheMomentItIsDetected) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CheatWin();
  // Killed now, in the middle of the effects, the next start still finds the level won.
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 1);
  EXPECT_EQ(eng::Settings::GetString("PlayingLevel", ""), "1") << "written through to the store";
  eng::Engine::Get().SetPaused(true);
  eng::Engine::Get().SetPaused(false);
  eng::FrameRunner::RunSeconds(3.0f);
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 1) << "not advanced twice";
}

TEST_F(ControllerTest, TheWinIsStoredBeforeItIsReported) {
  fakes_.emplace(doubles::FakeServices::Install());
  std::vector<int> storedAtEachFinish;
  fakes_->analytics->onEvent = [&storedAtEachFinish](const platform::AnalyticsEvent& event) {
    if (event.name == "level_status" && event.Parameter("action_name") == "_finish")
      storedAtEachFinish.push_back(PersistentData::PlayingLevel().Value());
  };
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CheatWin();
  // A kill just after the report went out must not leave a won level to be played again.
  EXPECT_EQ(storedAtEachFinish, (std::vector<int>{1}));
}

TEST_F(ControllerTest, HideLevelsFollowThePlayersLevel) {
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(4);
  StartGame(/*startFlow=*/false);
  eng::FrameRunner::Run(2);
  GameController::PlayNormalLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_TRUE(gameplay().IsHideLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 5);
  gameplay().ForceNextLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_FALSE(gameplay().IsHideLevel);
  EXPECT_EQ(gameplay().PlayingLevel, 6);
}

TEST_F(ControllerTest, QuitKeepsANormalLevelResumable) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().QuitLevel();
  EXPECT_TRUE(gameplay().CanContinue);
  EXPECT_FALSE(gameplay().IsPlaying);
  GameController::CheckContinuePlay();
  EXPECT_TRUE(gameplay().IsPlaying);
}

}  // namespace
