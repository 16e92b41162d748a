// The in-game screen with its booster buttons (fresh stocks, then used up with the ad badges)
// and the settings card with its buttons, at a portrait and a landscape window, in English and
// Japanese, written next to the test data for a look.
#include <string>

#include "ButtonsFixture.h"
#include "engine/present/ui/UIFonts.h"
#include "services/localization/LocalizationController.h"
#include "tests/support/CaptureFolder.h"

namespace {

using nController::PersistentData;
using testing_buttons::ButtonsTest;

class ScreensPicturedTest : public ButtonsTest {
 protected:
  void TearDown() override {
    ButtonsTest::TearDown();
    nLocalization::LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
};

TEST_F(ScreensPicturedTest, TheBoostersAndTheSettingsArePictured) {
  struct Size {
    int width, height;
  } sizes[] = {{540, 960}, {960, 540}, {360, 640}, {1280, 720}};
  const auto folder = test::CaptureFolder("boosters");
  for (const char* language : {"English", "Japanese"}) {
    for (const Size& size : sizes) {
      const std::string suffix = std::string("-") + language + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
      width_ = size.width;
      height_ = size.height;
      StartPlaying(3);
      nLocalization::LocalizationController::SelectLanguage(language);
      eng::FrameRunner::RunSeconds(0.5f);
      EXPECT_TRUE(game_->Capture(folder / ("ingame-boosters" + suffix + ".png")));
      PersistentData::AddTubeLeft().Value(0);
      PersistentData::UndoLeft().Value(0);
      addTube().Refresh();
      undo().Refresh();
      eng::FrameRunner::Run(2);
      EXPECT_TRUE(game_->Capture(folder / ("ingame-ad-badges" + suffix + ".png")));
      PersistentData::Sound().Value(false);
      nUI::UiController::gInstance->ShowSetting();
      eng::FrameRunner::RunSeconds(1);
      EXPECT_TRUE(game_->Capture(folder / ("settings" + suffix + ".png")));
    }
  }
}

}  // namespace
