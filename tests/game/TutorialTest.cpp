// The pointer tutorials of the first two levels, played through the real game: where each
// pointer stands, what hides it, and what brings it back.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/present/Camera.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/tutorial/TutorialControllers.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"

using namespace testing_game;
using nController::PersistentData;
using nController::TutorialLevel1Controller;
using nController::nTutorial::TutorialLevel2Controller;

namespace {

// Brings a player into a tutorial level and reads the pointers of the two tutorial controllers.
// The accessors dereference gInstance on each call, so they need a started game and follow the
// current instance after a restart.
class TutorialTest : public GameTest {
 protected:
  // A player at `level` (0-based) starts it, through the menu when it is not the first.
  void StartAtLevel(int level, int width = 540, int height = 960) {
    // The counter is stored before StartGame so that the game already finds it when its flow
    // begins.
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(level);
    StartGame(true, width, height);
    // Level 0 goes into play by itself. A higher level stops at the menu first, so the menu gets
    // three frames before its Play is clicked.
    if (level > 0) {
      eng::FrameRunner::Run(3);
      nUI::UiMenu::gInstance->ClickPlay();
    }
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.5f);  // the tutorial starts 1 s after play
  }
  static TutorialLevel1Controller& level1() { return *TutorialLevel1Controller::gInstance; }
  static TutorialLevel2Controller& level2() { return *TutorialLevel2Controller::gInstance; }
  // A null pointer counts as hidden. The check covers the parents too, so a pointer is also hidden
  // when the tutorial object above it is switched off.
  static bool Shown(const eng::Object* pointer) { return pointer && pointer->ActiveInHierarchy(); }
  // Where a pointer stands on screen, in pixels (y down).
  static eng::Vec2 OnScreen(const eng::Object& pointer) {
    return eng::Camera::Main()->WorldToScreen(pointer.GetTransform().Position());
  }
  void HomeThenContinue() {
    nUI::UiIngame::gInstance->ClickHome();
    // Both conditions are needed: the controller's state and the panel's own IsShow are separate
    // values, and Continue is clicked on the panel.
    ASSERT_TRUE(eng::FrameRunner::RunUntil(
        [] { return nUI::UiController::gInstance->currentState == nUI::nUIState::Menu && nUI::UiMenu::gInstance->IsShow; },
        300));
    eng::FrameRunner::Run(2);
    ASSERT_TRUE(nUI::UiMenu::gInstance->btnContinue->ActiveSelf()) << "the left level can be continued";
    nUI::UiMenu::gInstance->ClickContinue();
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.5f);
  }
};

TEST_F(TutorialTest, LevelOnePointsAtTheSecondTubeThenTheFirstAndEndsOnTheSecondTap) {
  StartAtLevel(0);
  ASSERT_TRUE(Shown(level1().tut1));
  EXPECT_FALSE(Shown(level1().tut2));
  EXPECT_EQ(level1().tut1->GetTransform().Position(), tube(1).GetTransform().Position()) << "at tube 1's bottom";

  TapTube(1);
  EXPECT_FALSE(Shown(level1().tut1));
  ASSERT_TRUE(Shown(level1().tut2));
  EXPECT_EQ(level1().tut2->GetTransform().Position(), tube(0).GetTransform().Position());

  TapTube(0);
  EXPECT_FALSE(level1().GetObject().ActiveSelf()) << "the tutorial is over";
  EXPECT_FALSE(Shown(level1().tut2));
}

TEST_F(TutorialTest, LevelOneEndsAtOnceWhenTheFirstTubeIsTappedFirst) {
  StartAtLevel(0);
  TapTube(0);
  EXPECT_FALSE(level1().GetObject().ActiveSelf());
  // Tapping tube 1 would be the right first step of the tutorial, so this shows that a tutorial
  // already ended does not react to it.
  TapTube(1);
  EXPECT_FALSE(Shown(level1().tut1));
  EXPECT_FALSE(Shown(level1().tut2));
}

TEST_F(TutorialTest, LevelOneShowsAgainAfterHomeAndContinueOnlyWhileItIsNotOver) {
  {
    SCOPED_TRACE("left half-way: the pointer starts again on tube 1, alone");
    StartAtLevel(0);
    TapTube(1);
    ASSERT_TRUE(Shown(level1().tut2));
    HomeThenContinue();
    EXPECT_TRUE(Shown(level1().tut1));
    EXPECT_FALSE(Shown(level1().tut2)) << "one pointer at a time";
  }
  {
    SCOPED_TRACE("finished: nothing comes back");
    // This block goes on in the same game as the one above: the tutorial is back at its first
    // pointer and not yet over, so a tap on tube 0 can still end it.
    TapTube(0);  // tube 0 first ends it (and lifts its ball)
    TapTube(0);  // the ball goes back
    ASSERT_FALSE(level1().GetObject().ActiveSelf());
    HomeThenContinue();
    EXPECT_FALSE(level1().GetObject().ActiveSelf());
    EXPECT_FALSE(Shown(level1().tut1));
    EXPECT_FALSE(Shown(level1().tut2));
  }
}

struct WindowShape {
  const char* name;
  int width, height;
};

// The second level's pointer stands five units above the view's bottom centre, which is where
// the in-game screen's booster slots are, whatever the window's shape.
TEST_F(TutorialTest, LevelTwoPointsAtTheBoosterSlotsOnEveryWindowShape) {
  const std::vector<WindowShape> shapes = {{"phone", 540, 960},   {"full phone", 1080, 1920}, {"small", 360, 640},
                                           {"tall", 1080, 2400},   {"landscape", 1280, 720},   {"wide", 1920, 1080},
                                           {"square", 900, 900}};
  for (const WindowShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // Each shape needs a newly started game. The old game is destroyed before the process state is
    // reset, and the data folder and settings are opened again after the reset, before
    // StartAtLevel writes the level counter.
    game_.reset();
    game::ResetProcess();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    StartAtLevel(1, shape.width, shape.height);
    eng::FrameRunner::RunSeconds(1.0f);  // the camera has settled on the board
    const eng::Object* pointer = level2().tut;
    ASSERT_TRUE(Shown(pointer));
    auto* ingame = nUI::UiIngame::gInstance;
    ASSERT_TRUE(ingame->bottomBar->ActiveInHierarchy());
    const eng::Rect undo = eng::RequireRect(*ingame->slotUndo).ScreenRect();
    const eng::Rect addTube = eng::RequireRect(*ingame->slotAddTube).ScreenRect();
    const eng::Vec2 at = OnScreen(*pointer);
    // Across, the pointer may stand anywhere from the undo slot's left edge to the add-tube slot's
    // right edge, the gap between them included.
    EXPECT_GE(at.x, undo.x);
    EXPECT_LE(at.x, addTube.x + addTube.w);
    // Taking the larger top and the smaller bottom keeps only the height both slots share: with y
    // down, tops at 800 and 810 and bottoms at 900 and 890 leave 810 to 890.
    EXPECT_GE(at.y, std::max(undo.y, addTube.y)) << "within the slots' height";
    EXPECT_LE(at.y, std::min(undo.y + undo.h, addTube.y + addTube.h));
    EXPECT_GE(undo.y, 0);
    EXPECT_LE(undo.y + undo.h, float(shape.height)) << "the slots are whole on screen";
  }
}

TEST_F(TutorialTest, LevelTwoStaysThroughReplaysAndGoesAtTheWin) {
  StartAtLevel(1);
  ASSERT_TRUE(Shown(level2().tut));
  nUI::UiIngame::gInstance->ClickReplay();
  // Waits for the old round to stop first; otherwise WaitUntilPlaying could be satisfied by the
  // round that was still running when Replay was clicked.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([this] { return !gameplay().IsPlaying; }, 300));
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.5f);
  EXPECT_TRUE(Shown(level2().tut)) << "still there after the replay";

  gameplay().CheatWin();
  eng::FrameRunner::Run(2);
  EXPECT_FALSE(Shown(level2().tut));
  // Checked apart from the pointer, since a hidden pointer alone would not show that the whole
  // tutorial object has been switched off.
  EXPECT_FALSE(level2().GetObject().ActiveSelf());
}

}  // namespace
