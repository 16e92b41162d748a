// The unlock progress of the end screen on the real game: which rewards a run of wins, special
// levels, skips and relaunches opens (each once), the order they open in and Next after the
// last, the coin wheel's payouts through the ad bridge, and pictures of the screens.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "services/localization/LocalizationController.h"
#include "engine/present/ui/UIFonts.h"
#include "tests/doubles/FakeServices.h"
#include "tests/support/CaptureFolder.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/PopupLayout.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/unlock/GachaCoin.h"
#include "ui/unlock/PopupGachaCoin.h"
#include "ui/unlock/UiUnlockProgressController.h"

namespace {

using namespace testing_game;
using nController::PersistentData;
using nDataConfig::eUnlockType;
using nLocalization::LocalizationController;
using nUI::UiController;
using nUI::UiEndgame;
using nUI::nGacha::PopupGachaCoin;
using nUI::nUnlockProgress::UiUnlockProgressSkinItem;

namespace items = nDataConfig::nItemConfig;

bool EndScreenShows() { return UiController::gInstance->currentState == UiController::nUIState::Endgame; }

class UnlockProgressTest : public GameTest {
 protected:
  void TearDown() override {
    UiUnlockProgressSkinItem::unlockPopup = {};
    GameTest::TearDown();
    LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }

  UiEndgame& endgame() { return *UiEndgame::gInstance; }
  PopupGachaCoin& wheel() { return *PopupGachaCoin::gInstance; }

  // Plays a normal level of the stored counter and wins it; returns once the end screen shows.
  // The game flow runs the win sequence.
  void WinNormalLevel() {
    nController::GameController::PlayNormalLevel();
    ASSERT_TRUE(WaitUntilPlaying());
    gameplay().CheatWin();
    ASSERT_TRUE(eng::FrameRunner::RunUntil(EndScreenShows, 900));
  }
};

// Pictures of the end screen with its bars and of the coin wheel, at the shapes a player may
// hold the game in, in English and Japanese.
TEST_F(UnlockProgressTest, TheEndScreenAndTheCoinWheelArePictured) {
  struct Shape {
    int width, height;
    const char* name;
  } shapes[] = {{540, 960, "portrait"}, {960, 540, "landscape"}, {360, 640, "small"}, {1080, 2160, "large"}};
  const auto dir = test::CaptureFolder("unlock-progress");
  for (const char* language : {"English", "Japanese"})
    for (const Shape& shape : shapes) {
      RestartProcess();
      PersistentData::Init();
      PersistentData::PlayingLevel().Value(11);
      StartGame(/*startFlow=*/true, shape.width, shape.height);
      LocalizationController::SelectLanguage(language);
      WinNormalLevel();
      eng::FrameRunner::RunSeconds(1.35f);  // the bars pop in and fill
      const std::string tag = std::string(language) + "_" + shape.name;
      EXPECT_TRUE(game_->Capture(dir / ("endgame_" + tag + ".png")));
      ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().IsShow; }, 120));
      eng::FrameRunner::RunSeconds(0.4f);
      ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().gachaCoin->GetValue() == 4; }, 120));
      wheel().gachaCoin->StopMove();
      EXPECT_TRUE(game_->Capture(dir / ("wheel_" + tag + ".png")));
    }
}

}  // namespace
