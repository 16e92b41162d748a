/*
 * Steps the real game frame by frame and checks which screen is up, which level is loaded and how
 * the camera frames the board. The first test follows a stored level counter from the menu through
 * a won level into the next one, using injected taps. The second loads its own wide level without
 * the start flow and then narrows the window. Panels are reached through their gInstance pointers,
 * which the tests read only after StartGame.
 */
#include "GameFixture.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/ui/UIRect.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiController.h"
#include "engine/present/Camera.h"

using namespace testing_game;
using nController::PersistentData;
using nUI::UiController;

namespace {

// Taps the centre of the button's screen rectangle: x 100 and width 40 give a tap at x 120. A
// failed ASSERT leaves only this helper, so the caller's next lines still run.
void TapButtonOf(eng::Component& panel, const char* path) {
  eng::Object* button = panel.GetObject().FindChild(path);
  ASSERT_NE(button, nullptr);
  const eng::Rect r = eng::RequireRect(*button).ScreenRect();
  eng::Input::InjectTap({r.x + r.w / 2, r.y + r.h / 2});
  eng::FrameRunner::Run(2);
}

TEST_F(GameTest, AReturningPlayerGoesFromTheMenuIntoTheLevelAndOnAfterTheWin) {
  PersistentData::Init();
  // The counter is zero-based: a stored 3 plays as level 4, and the win stores 4, which Next plays
  // as level 5.
  PersistentData::PlayingLevel().Value(3);
  StartGame();
  eng::FrameRunner::Run(3);
  ASSERT_EQ(UiController::gInstance->currentState, UiController::nUIState::Menu);
  EXPECT_FALSE(scene_.board->ActiveSelf()) << "the board is hidden behind the menu";

  TapButtonOf(*nUI::UiMenu::gInstance, "PanelGroup/Content/BtnPlay");
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 4);

  gameplay().CheatWin();
  ASSERT_TRUE(eng::FrameRunner::RunUntil(
      [] { return UiController::gInstance->currentState == UiController::nUIState::Endgame; }, 600));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 4);
  // Next appears a moment after the screen.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([] { return nUI::UiEndgame::gInstance->NextShown(); }, 240));
  eng::FrameRunner::RunSeconds(0.6f);
  TapButtonOf(*nUI::UiEndgame::gInstance, "PanelGroup/GroupUI/Content/BtnNext");
  ASSERT_TRUE(WaitUntilPlaying());
  EXPECT_EQ(gameplay().PlayingLevel, 5);
  EXPECT_EQ(UiController::gInstance->currentState, UiController::nUIState::Ingame);
}

}  // namespace

namespace {

TEST_F(GameTest, ResizingTheWindowFitsTheBoardAgain) {
  StartGame(/*startFlow=*/false);
  eng::FrameRunner::Run(2);
  nDataConfig::LevelData wide{"wide", {{0, 0, 1, 2}, {0, 0, 2, 1}, {0, 0, 1, 2}, {0, 0, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {}};
  gameplay().LoadLevel(3, wide, false, false, false);
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.5f);
  auto* camera = eng::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Copied before the resize, because the check after it compares the new size with this one.
  const float portrait = camera->OrthographicSize();
  auto bounds = scene_.container->GetTubesBounds();
  ASSERT_TRUE(bounds);
  EXPECT_LE(bounds->Size().x, camera->VisibleWidth() + 1e-3f) << "the whole row is on screen";

  ASSERT_TRUE(eng::Display::Resize(270, 960));  // a much narrower window
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_GT(camera->OrthographicSize(), portrait) << "the view grows to keep the whole row on screen";
  EXPECT_LE(bounds->Size().x, camera->VisibleWidth() + 1e-3f);
}

}  // namespace
