#include <functional>

#include "GameFixture.h"
#include "doubles/FakeAds.h"
#include "levels/flow/GameController.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiIngame.h"

using namespace testing_game;
using nController::GameController;
using nController::PersistentData;
using platform::AdFormat;

namespace {

class ControllerTest : public GameTest {
 protected:
  // Interstitials stay on screen until the test closes them; a close is reported twice, as a
  // confused ad service might.
  void HoldInterstitials() {
    ads_ = std::make_shared<doubles::FakeAds>();
    ads_->interstitial = doubles::AdScript::NeverCloses().ReportedTwice();
    platform::Services::Install({.ads = ads_});
  }
  std::shared_ptr<doubles::FakeAds> ads_;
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
  GTEST_SKIP() << "drives the old single ad service, which the bridge no longer uses: to be rewritten on the fake ad networks";
  HoldInterstitials();
  int endGames = 0;
  GameController::onEndGame.Subscribe([&endGames] { ++endGames; });
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  gameplay().CheatWin();
  eng::FrameRunner::RunSeconds(2.6f);
  ASSERT_EQ(ads_->Placements(AdFormat::Interstitial), (std::vector<std::string>{"ingame_to_endgame"}));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 1) << "advanced while the ad shows";
  EXPECT_EQ(endGames, 0);
  ASSERT_TRUE(ads_->CloseShowing(AdFormat::Interstitial));  // reports the close twice
  eng::FrameRunner::Run(3);
  EXPECT_EQ(endGames, 1);
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 1);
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
