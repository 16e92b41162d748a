// The language pop-up in the real game: its eight rows, a tapped row changing only the stored
// choice, OK applying it to every text, close putting the old language back, and the choice
// still there on the next launch.
#include <string>

#include "engine/core/Log.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIFonts.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizationController.h"
#include "tests/game/GameFixture.h"
#include "tests/support/CaptureFolder.h"
#include "ui/language/PopupLanguage.h"
#include "ui/language/UIButtonLanguage.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/toolkit/UITweenManager2.h"

namespace {

using nLocalization::LocalizationController;
using nLocalization::PopupLanguage;

class PopupLanguageTest : public testing_game::GameTest {
 protected:
  // A returning player (the menu shows) with the settings' language button on screen.
  void StartOnTheMenu(int width = 540, int height = 960) {
    nController::PersistentData::Init();
    nController::PersistentData::PlayingLevel().Value(3);
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.width = width;
    options.height = height;
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
    scene_ = game_->Scene();
    eng::FrameRunner::Run(3);
    auto& holder = scene_.canvas->GetObject().GetWorld().CreateObject("LanguageSlot", &scene_.canvas->GetObject());
    eng::RequireRect(holder).Place({0.5f, 0}, {0.5f, 0}, {0, 120}, {640, 140});
    languageButton_ = &nLocalization::BuildLanguageButton(holder).GetObject();
    // Built after the pop-up, the button lies above it here: it is switched off once it has
    // opened the pop-up, so that it takes none of the pop-up's taps.
    eng::FrameRunner::Run(1);
  }

  void OpenWithTheButton() {
    ASSERT_TRUE(game_->TapButton(languageButton_));
    languageButton_->SetActive(false);
    eng::FrameRunner::RunSeconds(1);
    ASSERT_TRUE(Popup().IsShow);
  }
  void Tap(const std::string& path) {
    const eng::Object* object = Popup().panelGroup->FindChild(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(game_->TapButton(object)) << path;
    eng::FrameRunner::RunSeconds(1);  // past the buttons' tap throttle and any tween
  }
  void TapRow(const std::string& language) { Tap("Card/Languages/Row" + language); }

  static PopupLanguage& Popup() { return *PopupLanguage::gInstance; }
  static std::string MenuPlay() {
    const eng::Object* label = nUI::UiMenu::gInstance->GetObject().FindChild("PanelGroup/Content/BtnPlay/Label");
    return label ? label->GetComponent<eng::UIText>()->Text() : "<none>";
  }
  // The row of `language` is opaque and ticked, every other one dimmed.
  static void ExpectMarked(const std::string& language) {
    for (auto* row : Popup().listLanguages) {
      const float alpha = row->txtLanguage->GetColor().a;
      EXPECT_FLOAT_EQ(alpha, row->LanguageName() == language ? 1.0f : 0.2f) << row->LanguageName();
    }
    ASSERT_NE(Popup().goTick->Parent(), nullptr);
    EXPECT_EQ(Popup().goTick->Parent()->Name(), "Row" + language);
    const auto& tick = *Popup().goTick->GetComponent<eng::UIRect>();
    EXPECT_EQ(tick.AnchoredPosition(), (eng::Vec2{-270, 0}));
    EXPECT_EQ(Popup().goTick->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
  }

  eng::Object* languageButton_ = nullptr;
};

TEST_F(PopupLanguageTest, OffersEightLanguagesEachNamedInItsOwnScript) {
  StartOnTheMenu();
  eng::LogCapture log;
  OpenWithTheButton();
  EXPECT_TRUE(log.Contains("track_event: click_button position=setting_language value="));
  const char* names[] = {"English", "简体中文", "日本語", "한국어", "Italiano", "Español", "Deutsch", "Français"};
  ASSERT_EQ(Popup().listLanguages.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Popup().listLanguages[i]->LanguageName(), LocalizationController::ListLanguages[i]);
    EXPECT_EQ(Popup().listLanguages[i]->txtLanguage->Text(), names[i]);
  }
  EXPECT_EQ(Popup().tfLanguages->FindChild("RowPortuguese"), nullptr);  // selectable by code only
  EXPECT_EQ(Popup().currentLanguage, "English");
  ExpectMarked("English");
}

TEST_F(PopupLanguageTest, ATappedRowIsOnlyStoredUntilOkAppliesItToEveryText) {
  StartOnTheMenu();
  OpenWithTheButton();
  TapRow("German");
  EXPECT_EQ(LocalizationController::UserLanguage().Value(), "German");
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "English");
  EXPECT_EQ(MenuPlay(), "Play");
  ExpectMarked("German");

  eng::LogCapture log;
  Tap("Card/ButtonOK");
  EXPECT_TRUE(log.Contains("Select Language: German"));
  EXPECT_FALSE(Popup().IsShow);
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "German");
  EXPECT_EQ(MenuPlay(), "Spielen");
  EXPECT_EQ(Popup().panelGroup->FindChild("Card/Title")->GetComponent<eng::UIText>()->Text(), "Sprache");
  EXPECT_EQ(languageButton_->FindChild("Label")->GetComponent<eng::UIText>()->Text(), "Deutsch");

  // The choice is the player's language on the next launch.
  RestartProcess();
  StartGame();
  eng::FrameRunner::Run(3);
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "German");
  EXPECT_EQ(MenuPlay(), "Spielen");
}

TEST_F(PopupLanguageTest, CloseBringsBackTheLanguageThePopupOpenedWith) {
  StartOnTheMenu();
  LocalizationController::SelectLanguage("Korean");
  OpenWithTheButton();
  ExpectMarked("Korean");
  TapRow("German");
  TapRow("Japanese");
  ExpectMarked("Japanese");

  eng::LogCapture log;
  Tap("Card/ButtonClose");
  EXPECT_FALSE(Popup().IsShow);
  EXPECT_TRUE(log.Contains("Select Language: Korean"));
  EXPECT_EQ(LocalizationController::UserLanguage().Value(), "Korean");
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "Korean");
  EXPECT_EQ(MenuPlay(), "플레이");

  // Opened again, it starts from the restored language; a stored name no row has leaves the
  // tick under the list and every row dimmed.
  languageButton_->SetActive(true);
  LocalizationController::SelectLanguage("Portuguese");
  OpenWithTheButton();
  EXPECT_EQ(Popup().currentLanguage, "Portuguese");
  EXPECT_EQ(Popup().goTick->Parent(), Popup().tfLanguages);
  for (auto* row : Popup().listLanguages) EXPECT_FLOAT_EQ(row->txtLanguage->GetColor().a, 0.2f);
}

// The panel base plays the pop-up's "show" and "hide" tweens: showing, the backdrop darkens and
// the card grows to its size and becomes opaque; hiding, both go away.
TEST_F(PopupLanguageTest, ShowAndHideTweensMoveTheBackdropAndTheCard) {
  StartOnTheMenu();
  OpenWithTheButton();
  eng::Object& card = *Popup().panelGroup->FindChild("Card");
  const auto* backdrop = Popup().panelGroup->FindChild("Backdrop")->GetComponent<eng::UIImage>();
  const auto* cardGroup = card.GetComponent<eng::CanvasGroup>();
  for (const char* id : {"show", "hide"}) {
    lib::tarn::UI::Tween::UITweenManager2 group(Popup().GetObject(), id);
    ASSERT_EQ(group.tweens.size(), 3u) << id;
    bool done = false;
    group.Play([&done] { done = true; });
    eng::FrameRunner::RunSeconds(0.05f);
    EXPECT_FALSE(done) << id;
    eng::FrameRunner::RunSeconds(0.5f);
    ASSERT_TRUE(done) << id;
    const bool shown = std::string(id) == "show";
    EXPECT_NEAR(backdrop->GetColor().a, shown ? 0.62f : 0.0f, 1e-3f) << id;
    EXPECT_NEAR(cardGroup->Alpha(), shown ? 1.0f : 0.0f, 1e-3f) << id;
    EXPECT_NEAR(card.GetTransform().LocalScale().x, shown ? 1.0f : 0.9f, 1e-3f) << id;
  }
}

struct Look {
  const char* language;
  const char* name;  // the settings' button shows it
  const char* title;
  const char* ok;
};

class PopupLanguageLookTest : public PopupLanguageTest, public ::testing::WithParamInterface<Look> {
 protected:
  void TearDown() override {
    PopupLanguageTest::TearDown();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
  static std::string TextAt(const std::string& path) {
    const eng::Object* object = Popup().panelGroup->FindChild(path);
    return object ? object->GetComponent<eng::UIText>()->Text() : "<none>";
  }
};

// The pop-up in each language on a phone, a tall and a landscape window; the pictures are
// written next to the test data for a look (every name drawn, nothing cut off).
TEST_P(PopupLanguageLookTest, TheTitleAndOkFollowTheLanguageOnEveryWindow) {
  const Look& look = GetParam();
  const std::pair<int, int> windows[] = {{540, 960}, {1080, 1920}, {1280, 720}};
  for (const auto& [width, height] : windows) {
    const auto picture = [&, width = width, height = height](const char* what) {
      return test::CaptureFolder() / (std::string(what) + "-" + look.language + "-" + std::to_string(width) + "x" +
                                      std::to_string(height) + ".png");
    };
    StartOnTheMenu(width, height);
    LocalizationController::SelectLanguage(look.language);
    eng::FrameRunner::Run(1);
    EXPECT_EQ(languageButton_->FindChild("Label")->GetComponent<eng::UIText>()->Text(), look.name);
    EXPECT_TRUE(game_->Capture(picture("language-button")));
    OpenWithTheButton();
    EXPECT_EQ(TextAt("Card/Title"), look.title);
    EXPECT_EQ(TextAt("Card/ButtonOK/Label"), look.ok);
    ExpectMarked(look.language);
    EXPECT_TRUE(game_->Capture(picture("popup-language")));
    RestartProcess();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupLanguageLookTest,
                         ::testing::Values(Look{"English", "English", "Language", "OK"},
                                           Look{"Japanese", "日本語", "言語", "OK"}, Look{"Korean", "한국어", "언어", "확인"},
                                           Look{"German", "Deutsch", "Sprache", "OK"},
                                           Look{"Chinese", "简体中文", "语言", "确定"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
