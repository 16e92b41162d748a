// Pictures of the daily challenge's calendar and of the stuck-board pop-up, in English and
// Japanese, at a phone's portrait and landscape shapes and a small and a large window, written
// to build/test-data/daily/ for a look.
#include <string>

#include "GameFixture.h"
#include "engine/core/DateTime.h"
#include "engine/present/ui/UIFonts.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizationController.h"
#include "tests/support/CaptureFolder.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/panels/UiMenu.h"
#include "ui/stuck/PopUpStuckBoard.h"

using namespace testing_game;
using nController::PersistentData;
using nLocalization::LocalizationController;

namespace {

// A window size, width first: 540 by 960 is portrait, 960 by 540 landscape.
struct Shape {
  int width, height;
};

class DailyAndStuckCapturesTest : public GameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // The chosen language and the CJK glyph style are global, so both are put back after the game is
  // torn down, or the Japanese pass could colour the next test.
  void TearDown() override {
    GameTest::TearDown();
    LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
  // The size is part of the name, as in calendar-Japanese-540x960.png, so the runs for different
  // shapes don't overwrite each other's pictures.
  std::filesystem::path Picture(const std::string& what, const char* language) const {
    const Shape& shape = GetParam();
    return test::CaptureFolder("daily") /
           (what + "-" + language + "-" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png");
  }
};

TEST_P(DailyAndStuckCapturesTest, TheCalendarAndTheStuckBoardPopUp) {
  const Shape& shape = GetParam();
  // The clock is fixed before the game starts, so the calendar shows the same month and day on
  // every run.
  eng::DateTime::FixNow(*eng::DateTime::Make(2024, 9, 18, 10));  // a month that begins on a Sunday
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(4);
  PersistentData::UndoLeft().Value(3);
  PersistentData::AddTubeLeft().Value(0);
  StartGame(true, shape.width, shape.height);
  eng::FrameRunner::Run(3);
  for (const char* language : {"English", "Japanese"}) {
    // The language changes while the calendar is closed, so each pass opens it afresh from the
    // menu; closing it at the end lets the next pass tap the menu's button again.
    LocalizationController::SelectLanguage(language);
    auto* daily = nUI::PopUpDailyChallenge::gInstance;
    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnDaily));
    eng::FrameRunner::RunSeconds(1.0f);
    ASSERT_TRUE(daily->IsShow);
    EXPECT_TRUE(game_->Capture(Picture("calendar", language)));
    ASSERT_TRUE(game_->TapButton(daily->btnClose));
    eng::FrameRunner::RunSeconds(0.5f);
  }

  LocalizationController::SelectLanguage("English");
  scene_.board->SetActive(true);  // the menu put the board away
  gameplay().LoadLevel(5, {"stuck", {{1, 3, 2, 3}, {3, 1, 3, 2}, {2, 1, 2, 1}, {0, 0, 0}}, {}}, false, false, false);
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.0f);
  // These two taps make one move, from the third tube to the last. Nothing here opens the pop-up:
  // the game has to show it by itself afterwards, hence the wait.
  TapTube(2);
  TapTube(3);
  auto* stuck = nUI::PopUpStuckBoard::gInstance;
  ASSERT_TRUE(game_->RunUntil([&] { return stuck->IsShow; }, 600));
  for (const char* language : {"English", "Japanese"}) {
    // Here the language changes with the pop-up already open, so the picture also shows whether
    // its texts follow.
    LocalizationController::SelectLanguage(language);
    eng::FrameRunner::RunSeconds(1.0f);
    EXPECT_TRUE(game_->Capture(Picture("stuck", language)));
  }
}

// Each shape runs the whole test once and writes four pictures, two screens in two languages. The
// last argument names the runs by size, such as 540x960, since test names must be unique.
INSTANTIATE_TEST_SUITE_P(Shapes, DailyAndStuckCapturesTest,
                         ::testing::Values(Shape{540, 960}, Shape{960, 540}, Shape{360, 640}, Shape{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
