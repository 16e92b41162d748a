#include "GameFixture.h"
#include "engine/present/ui/UIRect.h"
#include "levels/GameController.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/SimplePanels.h"
#include "ui/panels/UiController.h"

using namespace testing_game;
using nController::PersistentData;
using nUI::UiController;

namespace {

void TapButtonOf(eng::Component& panel) {
  eng::Object* button = panel.GetObject().FindChild("PanelGroup/Button");
  ASSERT_NE(button, nullptr);
  const eng::Rect r = eng::RequireRect(*button).ScreenRect();
  eng::Input::InjectTap({r.x + r.w / 2, r.y + r.h / 2});
  eng::FrameRunner::Run(2);
}

TEST_F(GameTest, AReturningPlayerGoesFromTheMenuIntoTheLevelAndOnAfterTheWin) {
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(3);
  StartGame();
  eng::FrameRunner::Run(3);
  ASSERT_EQ(UiController::gInstance->currentState, UiController::nUIState::Menu);
  EXPECT_FALSE(scene_.board->ActiveSelf()) << "the board is hidden behind the menu";

  TapButtonOf(*nUI::UiMenu::gInstance);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 4);

  gameplay().CheatWin();
  ASSERT_TRUE(eng::FrameRunner::RunUntil(
      [] { return UiController::gInstance->currentState == UiController::nUIState::Endgame; }, 600));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 4);
  TapButtonOf(*nUI::UiEndgame::gInstance);
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 5);
  EXPECT_EQ(UiController::gInstance->currentState, UiController::nUIState::Ingame);
}

}  // namespace
