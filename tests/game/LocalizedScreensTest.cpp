// The menu and the level screen in other languages: every text follows a language switch at
// once, and the pictures are written next to the test data for a look (nothing cut off, no
// missing glyph).
#include <cstdlib>

#include "GameFixture.h"
#include "engine/present/ui/UIFonts.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizationController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiIngame.h"

using namespace testing_game;
using nController::PersistentData;
using nLocalization::LocalizationController;
using nUI::UiController;

namespace {

// One language's expected texts. The language value is handed to SelectLanguage and is also part
// of the capture file names and the test name, so it must consist of letters, digits or
// underscores.
struct Expected {
  const char* language;
  const char* title;
  const char* play;
  const char* menuLevel;
  const char* ingameLevel;
};

class LocalizedScreensTest : public GameTest, public ::testing::WithParamInterface<Expected> {
 protected:
  void TearDown() override {
    // Closes the game first, so the language is put back only when no screen is left to redraw.
    GameTest::TearDown();
    LocalizationController::Reset();  // the next test starts in English again
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
  // With TUBESORT_DATA_DIR at /work/data the pictures go to /work/captures; without the variable
  // they go straight into the system's temporary folder.
  static std::filesystem::path CaptureDir() {
    const char* data = std::getenv("TUBESORT_DATA_DIR");
    auto dir = data ? std::filesystem::path(data).parent_path() / "captures" : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    return dir;
  }
  static std::string TextOf(const eng::Object& panel, const char* path) {
    const eng::Object* object = panel.FindChild(path);
    const eng::UIText* text = object ? object->GetComponent<eng::UIText>() : nullptr;
    return text ? text->Text() : "<none>";
  }
};

TEST_P(LocalizedScreensTest, TheMenuAndTheLevelFollowTheLanguage) {
  const Expected& expected = GetParam();
  {
    PersistentData::Init();
    // The stored counter is one behind the number on screen: 3 here is "Level 4" in the expected
    // texts.
    PersistentData::PlayingLevel().Value(3);
    StartGame();
    eng::FrameRunner::Run(3);
    ASSERT_EQ(UiController::gInstance->currentState, UiController::nUIState::Menu);
    const eng::Object& menu = nUI::UiMenu::gInstance->GetObject();
    // Read before the switch, so the menu is known to have started in English. The German title is
    // the same, so there the play label is what shows the change.
    EXPECT_EQ(TextOf(menu, "PanelGroup/Content/Title"), "Tube Sort");

    LocalizationController::SelectLanguage(expected.language);
    eng::FrameRunner::Run(30);
    EXPECT_EQ(TextOf(menu, "PanelGroup/Content/Title"), expected.title);
    EXPECT_EQ(TextOf(menu, "PanelGroup/Content/BtnPlay/Label"), expected.play);
    EXPECT_EQ(nUI::UiMenu::gInstance->LevelLine(), expected.menuLevel);
    EXPECT_TRUE(game_->Capture(CaptureDir() / (std::string("menu-") + expected.language + ".png")));

    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
    ASSERT_TRUE(WaitUntilPlaying());
    // Gives the level screen time to settle before its text is read and its picture taken.
    eng::FrameRunner::RunSeconds(1.5f);
    EXPECT_EQ(nUI::UiIngame::gInstance->txtLevel->Text(), expected.ingameLevel);
    EXPECT_TRUE(game_->Capture(CaptureDir() / (std::string("level-") + expected.language + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedScreensTest,
                         ::testing::Values(Expected{"Japanese", "チューブソート", "プレイ", "レベル4", "レベル4"},
                                           Expected{"Korean", "튜브 정렬", "플레이", "레벨 4", "레벨 4"},
                                           Expected{"German", "Tube Sort", "Spielen", "Level 4", "Level 4"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
