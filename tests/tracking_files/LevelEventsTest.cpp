// The level events as the analytics service receives them, read from analytics.jsonl while the
// real game is played: their names, parameters and order for a level won, replayed, skipped,
// left and for the special level on the way.
#include <string>
#include <vector>

#include "TrackingFilesFixture.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"

namespace tracking_files {
namespace {

using nController::PersistentData;
using Strings = std::vector<std::string>;

std::string LevelEvent(const std::string& name, int level, const char* action, int moves = 0, int undos = 0,
                       int seconds = 0, int addedTubes = 0) {
  const std::string counters = name == "level_status"
                                   ? " turn_play=" + std::to_string(moves) + " booster_rollback=" + std::to_string(undos) +
                                         " duration=" + std::to_string(seconds) + " booster_pillar=" +
                                         std::to_string(addedTubes)
                                   : " booster_pillar=" + std::to_string(addedTubes) + " booster_rollback=" +
                                         std::to_string(undos) + " duration=" + std::to_string(seconds) +
                                         " turn_play=" + std::to_string(moves);
  return name + " level=" + std::to_string(level) + " action_name=" + action + counters;
}

std::string Normal(int level, const char* action, int moves = 0, int undos = 0, int seconds = 0, int tubes = 0) {
  return LevelEvent("level_status", level, action, moves, undos, seconds, tubes);
}

TEST_F(TrackingFilesTest, ANewPlayersFirstWinSendsTheFreeItemsThenTheLevelsStartAndFinish) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  PlayToWin();
  const int moves = gameplay().MoveCount, seconds = gameplay().Timer;
  TapNextOnEndScreen();
  ASSERT_TRUE(WaitUntilPlaying());
  const std::vector<SentEvent> sent = Sent();
  Strings texts;  // every event but the ad units' requests, which find no fill here
  for (const SentEvent& e : sent)
    if (e.name != "ad_track") texts.push_back(e.Text());
  EXPECT_EQ(texts, (Strings{
                       "unlock_item item_type=_pillar item_id=tube_classic unlock_type=_free cost=0 in_process=_no",
                       "unlock_item item_type=_ball item_id=ball_classic unlock_type=_free cost=0 in_process=_no",
                       "unlock_item item_type=_theme item_id=theme_classic unlock_type=_free cost=0 in_process=_no",
                       "unlock_item item_type=_ball item_id=lid_cork unlock_type=_free cost=0 in_process=_no",
                       Normal(1, "_start"),
                       Normal(1, "_finish", moves, 0, seconds),
                       Normal(2, "_start"),
                   }));
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().userProperties.count("unlock_level"), 1u);
  EXPECT_EQ(sent.back().userProperties.at("unlock_level"), "1") << "the stored level after the win";
}

// The counters the level reported when the in-game panel's Replay or Home was tapped: read by a
// listener connected after the game flow's, so it runs right after the report.
struct CountersAtTap {
  int moves = -1, seconds = -1;
};

TEST_F(TrackingFilesTest, ReplayingSendsTheCountersThenANewStartAndTheSkipStartsTheNextLevel) {
  // The skip is paid with a rewarded ad: one that grants after a short countdown.
  platform::Services::Install(WithAdNetworks({}, {platform::AdFormat::Rewarded}));
  StartReturningPlayerInLevel(2);  // shown level 3
  WaitForAttributionStart();
  ASSERT_TRUE(game_->RunUntil([] { return nController::SdkBridge::IsRewardAdsReady(); }, 60 * 30))
      << "a rewarded ad has loaded";
  const size_t before = Sent().size();
  auto* ingame = nUI::UiIngame::gInstance;
  std::vector<CountersAtTap> atReplay;
  auto listener = ingame->onClickReplay.Connect([&] { atReplay.push_back({gameplay().MoveCount, gameplay().Timer}); });
  TapFirstStep();
  for (int replay = 0; replay < 3; ++replay) {
    Tap(ingame->btnReplay);
    ASSERT_TRUE(WaitUntilPlaying());
    game_->StepSeconds(1.2f);  // time enough for the timer to count
  }
  ASSERT_EQ(atReplay.size(), 3u);
  EXPECT_EQ(atReplay[0].moves, 1);
  EXPECT_GT(atReplay[1].seconds, 0);
  Tap(ingame->btnSkipLevel);  // shown after the third replay in a row
  // Level 3 plays on under the ad until it has granted the skip.
  EXPECT_TRUE(game_->RunUntil([this] { return gameplay().PlayingLevel == 4 && gameplay().IsPlaying; }, 600));
  Strings expected;
  for (const CountersAtTap& counters : atReplay) {
    expected.push_back(Normal(3, "_replay", counters.moves, 0, counters.seconds));
    expected.push_back(Normal(3, "_start"));
  }
  expected.push_back(Normal(4, "_start"));
  EXPECT_EQ(SentTexts({"level_status", "level_special"}, before), expected);
  const std::vector<SentEvent> sent = Sent();
  EXPECT_EQ(sent.back().userProperties.at("unlock_level"), "3") << "the skip advanced the stored level";
  const Strings attribution = Attribution();
  EXPECT_NE(std::find(attribution.begin(), attribution.end(), "event fs_reward_ad_success_1"), attribution.end())
      << "the first rewarded ad that paid out";
}

TEST_F(TrackingFilesTest, HomeSendsTheQuitWithItsCountersAndContinueGoesOnToTheFinishWithoutANewStart) {
  StartReturningPlayerInLevel(2);
  const size_t before = LastSent("level_status");  // from the level's start on
  TapFirstStep();
  game_->StepSeconds(1.2f);
  Tap(nUI::UiIngame::gInstance->btnHome);
  const int movesAtQuit = gameplay().MoveCount, secondsAtQuit = gameplay().Timer;
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiMenu::gInstance->IsShow; }, 300));
  Tap(nUI::UiMenu::gInstance->btnContinue);
  ASSERT_TRUE(game_->RunUntil([this] { return gameplay().IsPlaying; }, 300));
  game_->StepSeconds(1.2f);
  gameplay().CheatWin();
  EXPECT_EQ(SentTexts({"level_status", "level_special"}, before),
            (Strings{Normal(3, "_start"), Normal(3, "_quit", movesAtQuit, 0, secondsAtQuit),
                     Normal(3, "_finish", gameplay().MoveCount, 0, gameplay().Timer)}));
  EXPECT_EQ(movesAtQuit, 1);
  EXPECT_EQ(gameplay().MoveCount, 1) << "the level went on where it was left";
}

// After level 5 the end screen's Next offers the special level; playing it sends its own start
// and finish with the shown level it follows, declining it sends the special-level number.
class SpecialLevelTest : public TrackingFilesTest {
 protected:
  void AnswerTheOfferAfterLevelFive(bool play) {
    StartReturningPlayerInLevel(4);  // shown level 5
    before_ = LastSent("level_status");
    gameplay().CheatWin();
    levelFive_ = {gameplay().MoveCount, gameplay().Timer};
    TapNextOnEndScreen();
    ASSERT_TRUE(game_->RunUntil([] { return nUI::PopUpSpecialLevel::gInstance->IsShow; }, 300));
    game_->StepSeconds(0.6f);
    Tap(play ? nUI::PopUpSpecialLevel::gInstance->btnPlay : nUI::PopUpSpecialLevel::gInstance->btnNo);
    ASSERT_TRUE(WaitUntilPlaying());
    if (!play) return;
    EXPECT_TRUE(gameplay().IsPlayingSpecialLevel);
    gameplay().CheatWin();
    special_ = {gameplay().MoveCount, gameplay().Timer};
    TapNextOnEndScreen();
    ASSERT_TRUE(WaitUntilPlaying());
  }
  size_t before_ = 0;
  CountersAtTap levelFive_, special_;
};

TEST_F(SpecialLevelTest, PlayingTheOfferedSpecialLevelSendsItsStartAndFinishBetweenTheNormalLevels) {
  AnswerTheOfferAfterLevelFive(/*play=*/true);
  EXPECT_FALSE(gameplay().IsPlayingSpecialLevel);
  EXPECT_EQ(SentTexts({"level_status", "level_special"}, before_),
            (Strings{Normal(5, "_start"), Normal(5, "_finish", levelFive_.moves, 0, levelFive_.seconds), LevelEvent("level_special", 5, "_start"),
                     LevelEvent("level_special", 5, "_finish", special_.moves, 0, special_.seconds),
                     Normal(6, "_start")}));
}

TEST_F(SpecialLevelTest, DecliningTheOfferSendsTheDeclineOfSpecialLevelOneWithoutCounters) {
  AnswerTheOfferAfterLevelFive(/*play=*/false);
  EXPECT_EQ(SentTexts({"level_status", "level_special"}, before_),
            (Strings{Normal(5, "_start"), Normal(5, "_finish", levelFive_.moves, 0, levelFive_.seconds), "level_special level=1 action_name=_decline",
                     Normal(6, "_start")}));
}

}  // namespace
}  // namespace tracking_files
