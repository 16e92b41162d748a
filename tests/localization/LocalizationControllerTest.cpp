/*
 * Checks how the controller chooses, stores and applies a language, and what text a key gives when
 * its translation, its column or the whole table is missing. Each test works on its own settings
 * store and a small table on disk, starts the controller with a device, then reads texts, the
 * stored choice and the log. The controller, the settings and the asset folder are static state
 * shared by the process, so the fixture resets them around each test. A launch is imitated by
 * resetting the controller and reopening the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/ui/UIFonts.h"
#include "engine/present/ui/UIText.h"
#include "platform/LocalServices.h"
#include "services/localization/LocalizationController.h"
#include "services/localization/LocalizedLabel.h"
#include "tests/doubles/FakeServices.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

using nLocalization::LocalizationController;
using nLocalization::LocalizedLabel;

// OnlyEnglish leaves eight cells empty to reach the fallback, and Braces has an unclosed brace in
// all nine languages to reach the formatting fault.
constexpr const char* kTable =
    "Key,English,Chinese,Japanese,Korean,Italian,Spanish,German,French,Portuguese\n"
    "Gameplay.Level,Level {0},第{0}关,レベル{0},레벨 {0},Livello {0},Nivel {0},Level {0},Niveau {0},Nível {0}\n"
    "Menu.Play,Play,开始,プレイ,플레이,Gioca,Jugar,Spielen,Jouer,Jogar\n"
    "OnlyEnglish,Only English,,,,,,,,\n"
    "Braces,Level {0,Level {0,Level {0,Level {0,Level {0,Level {0,Level {0,Level {0,Level {0\n";

// A settings store and an asset folder holding a small translation table, both fresh for each
// test, and no language read yet.
class LocalizationTest : public ::testing::Test {
 protected:
  // The table and both folders are in place before the controller is reset, so whatever it reads
  // next comes from this test's files.
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    // Kept for TearDown, because the asset folder is set for the whole process.
    savedAssets_ = eng::Paths::AssetDir();
    WriteTable(kTable);
    eng::Paths::SetAssetDir(folder_ / "assets");
    eng::Settings::Open(folder_ / "data");
    LocalizationController::Reset();
    eng::Engine::Reset();
  }
  // Takes the world down before the controller and the store, then points the asset folder back to
  // where it was, so that later tests do not read this test's table.
  void TearDown() override {
    eng::Engine::Reset();
    LocalizationController::Reset();
    eng::Settings::Close();
    eng::Paths::SetAssetDir(savedAssets_);
  }

  void WriteTable(const std::string& csv) { folder_.Write("assets/Localization/Localization.csv", csv); }
  // Changes only the file. The test that uses it resets and starts the controller again
  // afterwards, so that the table is looked for anew.
  void RemoveTable() { std::filesystem::remove(folder_ / "assets/Localization/Localization.csv"); }

  // A new launch: the process forgets everything, the store is opened again.
  void Relaunch(platform::DeviceInfo* device) {
    // With the store closed and opened, a language can reach the new launch only through what was
    // written in the data folder. The world and its labels stay as they are.
    LocalizationController::Reset();
    eng::Settings::Close();
    eng::Settings::Open(folder_ / "data");
    LocalizationController::InitLocalization(device);
  }

  // The world owns the object, so the reference is good only until that object is destroyed.
  eng::UIText& NewText() {
    auto& object = eng::GetWorld().CreateObject("Label");
    return object.AddComponent<eng::UIText>();
  }

  doubles::FakeDeviceInfo device_;

 private:
  test::TempFolder folder_{"tubesort-localization"};
  std::filesystem::path savedAssets_;
};

TEST_F(LocalizationTest, ALabelKeepsItsValueAcrossALanguageSwitch) {
  LocalizationController::InitLocalization(&device_);
  eng::UIText& text = NewText();
  auto& label = text.GetObject().AddComponent<LocalizedLabel>();
  int refreshes = 0;
  label.onLocalize = [&refreshes] { ++refreshes; };
  label.SetKey("Gameplay.Level");
  label.SetValue("7");
  EXPECT_EQ(text.Text(), "Level 7");

  eng::LogCapture log;
  LocalizationController::SelectLanguage("Japanese");
  EXPECT_TRUE(log.Contains("Select Language: Japanese"));
  EXPECT_EQ(text.Text(), "レベル7");
  EXPECT_EQ(eng::UIFonts::GetCjkStyle(), eng::CjkStyle::Japanese);
  LocalizationController::SelectLanguage("Korean");
  EXPECT_EQ(text.Text(), "레벨 7");
  EXPECT_EQ(eng::UIFonts::GetCjkStyle(), eng::CjkStyle::Korean);
  // One refresh each for SetKey, SetValue, Japanese and Korean. The callback was set after the
  // component was added, so nothing earlier is counted.
  EXPECT_EQ(refreshes, 4);

  // A name outside the nine changes nothing and says nothing.
  log.Clear();
  LocalizationController::SelectLanguage("Klingon");
  // Names are matched with their case, so "german" is as unknown as "Klingon".
  LocalizationController::SelectLanguage("german");
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "Korean");
  EXPECT_EQ(LocalizationController::UserLanguage().Value(), "Korean");
  EXPECT_TRUE(log.Records().empty());

  // A destroyed label is no longer refreshed.
  eng::GetWorld().DestroyImmediate(text.GetObject());
  // From here `text` and `label` refer to destroyed objects, so only the counter may be read.
  LocalizationController::SelectLanguage("German");
  EXPECT_EQ(refreshes, 4);
}

TEST_F(LocalizationTest, AMissingTranslationFallsBackToEnglishThenToTheKey) {
  LocalizationController::InitLocalization(&device_);
  LocalizationController::SelectLanguage("German");
  eng::LogCapture log;
  EXPECT_EQ(LocalizationController::Translate("Menu.Play"), "Spielen");
  // An empty cell counts as missing. The English text is returned, while the log names the
  // language that lacked it.
  EXPECT_EQ(LocalizationController::Translate("OnlyEnglish"), "Only English");
  EXPECT_TRUE(log.Contains("Translation not found: OnlyEnglish (German)."));
  EXPECT_EQ(LocalizationController::Translate("Nowhere.Key"), "Nowhere.Key");
  EXPECT_TRUE(log.Contains("Translation not found: Nowhere.Key (German)."));

  LocalizationController::SelectLanguage("English");
  log.Clear();
  EXPECT_EQ(LocalizationController::Translate("Nowhere.Key"), "Nowhere.Key");
  EXPECT_TRUE(log.Contains("Translation not found: Nowhere.Key (English)."));
}

TEST_F(LocalizationTest, BadPlaceholdersAreShownAsTheyStandAndLogged) {
  LocalizationController::InitLocalization(&device_);
  eng::LogCapture log;
  EXPECT_EQ(LocalizationController::Translate("Braces", {"3"}), "Level {0");
  // Characters are counted from 1: "Level " takes six, so the brace is the seventh.
  EXPECT_TRUE(log.Contains("Translation of Braces (English) shown without its values: a stray brace at character 7"));
  EXPECT_EQ(LocalizationController::Translate("Gameplay.Level", {}), "Level {0}");  // no values: as it is
  log.Clear();
  // A value that no placeholder uses is not a fault, so nothing is logged.
  EXPECT_EQ(LocalizationController::Translate("Menu.Play", {"unused"}), "Play");
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(LocalizationTest, AMissingTableOrLanguageIsLoggedAndTheGameGoesOnInEnglish) {
  // Korean is one of the game's languages but has no column here, which is a different case from a
  // name the game does not know.
  WriteTable("Key,English,German\nMenu.Play,Play,Spielen\n");
  eng::LogCapture log;
  LocalizationController::InitLocalization(&device_);
  LocalizationController::SelectLanguage("Korean");
  EXPECT_TRUE(log.Contains("Language not found: Korean"));
  EXPECT_EQ(LocalizationController::Translate("Menu.Play"), "Play");
  EXPECT_EQ(LocalizationController::Translate("Menu.Play"), "Play");
  EXPECT_EQ(log.Count("Language not found: Korean"), 1u);  // once, not on every text

  RemoveTable();
  log.Clear();
  LocalizationController::Reset();
  LocalizationController::InitLocalization(&device_);
  EXPECT_TRUE(log.ContainsFragment("Localization table Localization/Localization.csv not found"));
  // With no table there is no English text to fall back to either, so the key itself is shown.
  EXPECT_EQ(LocalizationController::Translate("Menu.Play"), "Menu.Play");
  // The store stayed open, so Korean is still the stored choice, and after the reset its missing
  // column is reported once more.
  EXPECT_TRUE(log.Contains("Language not found: Korean"));
}

TEST_F(LocalizationTest, TextsReadEnglishBeforeStartUpSettlesTheLanguage) {
  eng::LogCapture log;
  // InitLocalization has not been called, so this text shows that the table is read on demand.
  EXPECT_EQ(LocalizationController::Translate("Gameplay.Level", {"3"}), "Level 3");
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "English");
  EXPECT_FALSE(LocalizationController::UserLanguage().HasKey());  // nothing stored until start-up
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning) + log.CountLevel(eng::LogLevel::Error), 0u);
}

TEST_F(LocalizationTest, ThePlayersLanguageLastsAcrossLaunches) {
  device_.language = "fr";
  LocalizationController::InitLocalization(&device_);
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "French");
  LocalizationController::SelectLanguage("Portuguese");  // by code only, but kept like any other

  Relaunch(&device_);
  // The stored choice wins over the device, which still says "fr".
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "Portuguese");
  EXPECT_EQ(LocalizationController::Translate("Menu.Play"), "Jogar");
  // The store keeps the name with its quotes, which is why the unknown name below is written with
  // quotes too.
  EXPECT_EQ(eng::Settings::GetString("UserLanguage"), "\"Portuguese\"");

  // A stored name the game does not know is chosen again as on a first launch.
  eng::Settings::SetString("UserLanguage", "\"Klingon\"");
  // A language not used so far in this test, so the result can come only from asking the device
  // again.
  device_.language = "ko";
  eng::LogCapture log;
  Relaunch(&device_);
  EXPECT_TRUE(log.Contains("Stored language Klingon is not one of the game's: choosing again"));
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "Korean");
  EXPECT_EQ(LocalizationController::UserLanguage().Value(), "Korean");
}

// Only the language part of the locale decides, in either case and before "_" or "-": "DE_de"
// gives German and "zh-Hant-TW" Chinese. Portuguese is not in the pop-up, so "pt_BR.UTF-8" gives
// English although the game has Portuguese texts.
TEST_F(LocalizationTest, AFirstLaunchTakesTheDevicesLanguageWhenThePopupOffersIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "German"}, {"zh_CN.UTF-8", "Chinese"}, {"zh_TW", "Chinese"},   {"ja_JP", "Japanese"},
      {"ko_KR.UTF-8", "Korean"}, {"it_IT", "Italian"},       {"es_MX", "Spanish"},   {"fr_CA@euro", "French"},
      {"en_GB", "English"},      {"pt_BR.UTF-8", "English"}, {"ru_RU", "English"},   {"C", "English"},
      {"POSIX", "English"},      {"", "English"},            {"DE_de", "German"},    {"de-AT", "German"},
      {"zh-Hant-TW", "Chinese"}, {"pt-PT", "English"},
  };
  for (const auto& [locale, expected] : cases) {
    test::ScopedEnvironment environment;
    environment.Set("LC_ALL", locale);
    // LC_ALL comes before these two, but an empty LC_ALL counts as not set. They are cleared so
    // that the machine's own locale cannot decide the "" case.
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", nullptr);
    platform::LocalDeviceInfo device(/*screenDpi=*/0);
    // Without this the language stored by the previous case would be taken and the device not
    // asked.
    eng::Settings::DeleteKey("UserLanguage");
    Relaunch(&device);
    EXPECT_EQ(LocalizationController::CurrentLanguage(), expected) << locale;
    EXPECT_EQ(LocalizationController::UserLanguage().Value(), expected) << locale;
  }
  // Without a device to ask, English.
  eng::Settings::DeleteKey("UserLanguage");
  Relaunch(nullptr);
  EXPECT_EQ(LocalizationController::CurrentLanguage(), "English");
}

}  // namespace
