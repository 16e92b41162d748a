// What the player's own actions send, read from analytics.jsonl: the screens' buttons, the
// boosters used during a level, and item unlocks.
#include <string>
#include <vector>

#include "TrackingFilesFixture.h"
#include "gameplay/UndoManager.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "ui/language/PopupLanguage.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiSetting.h"

namespace tracking_files {
namespace {

using nController::PersistentData;
using namespace nDataConfig::nItemConfig;
using Strings = std::vector<std::string>;

TEST_F(TrackingFilesTest, TheMenusSettingsButtonAndTheLanguageButtonSendTheirClicks) {
  nController::PersistentData::Init();
  // The stored level has to be in place before the game starts: it makes this a returning player,
  // who lands on the menu where the settings button is.
  nController::PersistentData::PlayingLevel().Value(2);
  StartGame();
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiMenu::gInstance->IsShow; }, 600));
  Tap(nUI::UiMenu::gInstance->btnSetting);
  // The language button sits on the settings panel, so the panel must be showing before the tap.
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiSetting::gInstance->IsShow; }, 300));
  Tap(nUI::UiSetting::gInstance->languageSlot);
  EXPECT_TRUE(game_->RunUntil([] { return nLocalization::PopupLanguage::gInstance->IsShow; }, 300));
  // Reads the click events of the whole run, so a click sent twice or by another button would also
  // fail here. The value parameter is sent even though it is empty.
  EXPECT_EQ(SentTexts({"click_button"}), (Strings{"click_button position=menu_setting value=",
                                                  "click_button position=setting_language value="}));
}

TEST_F(TrackingFilesTest, AnUndoAndAnAddedTubeSendTheirBoostersAndTheFinishCountsThem) {
  // Stored level 2 is shown to the player as level 3, the number the events below carry.
  StartReturningPlayerInLevel(2);
  const size_t before = LastSent("level_status");  // from the level's start on
  TapFirstStep();
  // There must be a step to take back, hence the tap before it.
  nUndoSystem::UndoManager::Undo();
  gameplay().IncreaseTube();
  game_->StepSeconds(1.0f);  // the tube arrives
  gameplay().CheatWin();
  // The finish still reports turn_play=1 after the undo: taking a step back adds to
  // booster_rollback and leaves the move counter alone. The start reports zero for all the
  // counters.
  EXPECT_EQ(SentTexts({"level_status", "booster"}, before),
            (Strings{"level_status level=3 action_name=_start turn_play=0 booster_rollback=0 duration=0 booster_pillar=0",
                     "booster product_id=_rollback currency=_none action_name=_in",
                     "booster product_id=_morepillar currency=_none action_name=_in",
                     "level_status level=3 action_name=_finish turn_play=1 booster_rollback=1 duration=" +
                         std::to_string(gameplay().Timer) + " booster_pillar=1"}));
}

TEST_F(TrackingFilesTest, EachItemUnlockSendsItsKindHowItWasPaidAndItsCostOnce) {
  StartReturningPlayerInLevel(2);
  const size_t before = Sent().size();
  struct Case {
    const BaseItemConfig* item;
    // Reported as in_process=_yes or _no; true stands for an unlock given as part of the flow
    // after a win.
    bool inProcess;
  };
  // The cases cover each item kind and both ways of paying. The repeated ball must come after its
  // first unlock, as only then is it already owned.
  const std::vector<Case> cases = {
      {BallConfig::Get("ball_pastel").get(), false},   // coins
      {ThemeConfig::Get("theme_sunset").get(), true},  // an ad, as the reward after a win
      {TubeConfig::Get("tube_lab").get(), false},
      {LidConfig::Get("lid_silver").get(), false},     // a lid reports as a ball
      {BallConfig::Get("ball_pastel").get(), false},   // owned already: nothing
  };
  for (const Case& c : cases) {
    // Ends the test at an item id that has no config, before the unlock is called with it.
    ASSERT_NE(c.item, nullptr);
    PersistentData::UnlockItem(c.item, c.inProcess);
  }
  // Five unlock calls leave four records. The item paid for with an ad reports a cost of 0, while
  // the coin items report their price.
  EXPECT_EQ(SentTexts({"unlock_item"}, before),
            (Strings{"unlock_item item_type=_ball item_id=ball_pastel unlock_type=_coin cost=400 in_process=_no",
                     "unlock_item item_type=_theme item_id=theme_sunset unlock_type=_ads cost=0 in_process=_yes",
                     "unlock_item item_type=_pillar item_id=tube_lab unlock_type=_coin cost=300 in_process=_no",
                     "unlock_item item_type=_ball item_id=lid_silver unlock_type=_coin cost=250 in_process=_no"}));
}

}  // namespace
}  // namespace tracking_files
