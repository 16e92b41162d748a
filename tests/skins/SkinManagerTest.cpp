/*
 * Follows skin selection from catalogue files on disk up to the drawn background. A test starts
 * with two records per kind, calls StartUp to load them and fill SkinManager's static pointers,
 * then selects items through PersistentData and checks that the pointers and the GameBgController
 * component follow. The pointers and the settings store are shared static state, so a stored id
 * under test is written before StartUp, and TearDown resets what the next test would otherwise
 * inherit.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/UIImage.h"
#include "playerdata/PersistentData.h"
#include "playerdata/SkinManager.h"
#include "tests/skins/SkinsFixture.h"
#include "ui/GameBgController.h"

namespace {

using namespace nDataConfig::nItemConfig;
using nController::PersistentData;
using nController::SkinManager;
using nUI::GameBgController;
using skins_test::BaseFields;

constexpr eng::Pixel kTealTheme{20, 120, 130, 255};
constexpr eng::Pixel kRedTheme{200, 30, 40, 255};

// Two records of each kind, with real pictures for the themes.
class SkinManagerTest : public skins_test::TempAssets {
 protected:
  void SetUp() override {
    TempAssets::SetUp();
    // Record order matters: the first record of each catalogue is both the new player's item and
    // the fallback for an unknown stored id.
    WriteCatalogue(BallConfig::kResourcePath, Ball("ball_a") + "," + Ball("ball_b"));
    WriteCatalogue(TubeConfig::kResourcePath, "{" + BaseFields("tube_a") + ", \"tubeImg\": \"t/a\"}, {" +
                                                  BaseFields("tube_b", "Coin", 0, 100) +
                                                  ", \"tubeImg\": \"t/b\", \"tubeWidth\": 1.8}");
    WriteCatalogue(LidConfig::kResourcePath,
                   "{" + BaseFields("lid_a") + ", \"lidImg\": \"l/a\"}, {" + BaseFields("lid_b") + ", \"lidImg\": \"l/b\"}");
    // theme_a leaves imageType out and is expected to draw as Simple, while theme_b asks for
    // Tiled, so a theme switch shows in the image type as well as in the picture.
    WriteCatalogue(ThemeConfig::kResourcePath, "{" + BaseFields("theme_a") + ", \"themeImg\": \"th/a\"}, {" +
                                                   BaseFields("theme_b", "Reward", 3) +
                                                   ", \"themeImg\": \"th/b\", \"imageType\": \"Tiled\"}");
    WritePicture("th/a", kTealTheme);
    WritePicture("th/b", kRedTheme);
    PersistentData::SetUnlockItemReporter([](int, bool, eItemType, nDataConfig::eUnlockType, const std::string&) {});
  }
  void TearDown() override {
    // These statics outlive the test, so they are cleared before the base TearDown empties the
    // catalogues their records came from.
    SkinManager::UsingBallConfig = nullptr;
    SkinManager::UsingTubeConfig = nullptr;
    SkinManager::UsingThemeConfig = nullptr;
    SkinManager::UsingLidConfig = nullptr;
    PersistentData::SetUnlockItemReporter({});
    TempAssets::TearDown();
  }

  // Both lists start with null, so the entry for colour id 1 sits at index 1: Ball("ball_a") gives
  // "b/ball_a" and "#FF0000" there.
  static std::string Ball(const std::string& id) {
    return "{" + BaseFields(id) + ", \"ballByIds\": [null, \"b/" + id + "\"], \"colorByIds\": [null, \"#FF0000\"]," +
           " \"coverImg\": \"b/cover\"}";
  }
  // The start-up order of the game.
  static void StartUp() {
    // The catalogues load first because a stored id is looked up among their records; without them
    // there would be no first record to fall back to either.
    BallConfig::Load();
    ThemeConfig::Load();
    TubeConfig::Load();
    LidConfig::Load();
    PersistentData::Init();
    SkinManager::Init();
  }
  static void Select(const BaseItemConfig* item) { PersistentData::SetUseItem(item); }
};

TEST_F(SkinManagerTest, ANewPlayerUsesTheFirstItemOfEachCatalogue) {
  StartUp();
  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_a");
  EXPECT_EQ(SkinManager::UsingTubeConfig->itemId, "tube_a");
  EXPECT_EQ(SkinManager::UsingThemeConfig->itemId, "theme_a");
  EXPECT_EQ(SkinManager::UsingLidConfig->itemId, "lid_a");
  for (const char* id : {"ball_a", "tube_a", "theme_a", "lid_a"}) EXPECT_TRUE(PersistentData::IsUnlockItem().GetValue(id)) << id;
  // ball_b has the default unlock type "Free" too, yet it stays locked: only the first item of a
  // catalogue is granted at start-up.
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("ball_b"));
}

TEST_F(SkinManagerTest, ASelectionReplacesTheCurrentRecordOfItsKindAtOnce) {
  StartUp();
  Select(BallConfig::Get("ball_b").get());
  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_b");
  // tube_b costs 100 coins and theme_b needs level 3, but the test neither pays nor levels up: the
  // SetUseItem call alone has to switch the record.
  Select(TubeConfig::Get("tube_b").get());
  EXPECT_EQ(SkinManager::UsingTubeConfig->itemId, "tube_b");
  EXPECT_FLOAT_EQ(SkinManager::UsingTubeConfig->tubeWidth, 1.8f);
  Select(ThemeConfig::Get("theme_b").get());
  EXPECT_EQ(SkinManager::UsingThemeConfig->itemId, "theme_b");
  Select(LidConfig::Get("lid_b").get());
  EXPECT_EQ(SkinManager::UsingLidConfig->itemId, "lid_b");
  // Each selection changed only its own kind.
  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_b");
  EXPECT_EQ(SkinManager::GetUsingTube()->itemId, "tube_b");

  // A stored id is read on every call: a later start-up finds the same selection.
  StartUp();
  EXPECT_EQ(SkinManager::UsingThemeConfig->itemId, "theme_b");
  EXPECT_EQ(SkinManager::UsingLidConfig->itemId, "lid_b");
}

TEST_F(SkinManagerTest, AStoredIdThatNamesNoRecordFallsBackToTheFirstRecordWithALogLine) {
  // The store holds the id as JSON text, hence the inner quotes; UsingBallId().Value() below
  // returns it without them.
  eng::Settings::SetString("UsingBallId", "\"ball_removed\"");
  eng::Settings::SetString("UsingThemeId", "\"theme_removed\"");
  // The capture has to exist before StartUp, because the fallback lines are logged during it.
  eng::LogCapture log;
  StartUp();

  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_a");
  EXPECT_EQ(SkinManager::UsingThemeConfig->itemId, "theme_a");
  EXPECT_EQ(log.Count("UsingBallId \"ball_removed\" names no Ball item: using the first one, \"ball_a\""), 1u);
  EXPECT_EQ(log.Count("UsingThemeId \"theme_removed\" names no Theme item: using the first one, \"theme_a\""), 1u);
  // The player's stored choice stays, and asking again does not repeat the line.
  EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_removed");
  EXPECT_EQ(SkinManager::GetUsingBall()->itemId, "ball_a");
  EXPECT_EQ(log.Count("UsingBallId \"ball_removed\" names no Ball item: using the first one, \"ball_a\""), 1u);
  // Get itself still answers none for the unknown id.
  EXPECT_EQ(BallConfig::Get("ball_removed"), nullptr);
}

TEST_F(SkinManagerTest, TheBackgroundShowsTheThemeAndRepaintsWhileActiveOnly) {
  StartUp();
  auto& object = eng::GetWorld().CreateObject("Background");
  eng::LogCapture log;
  // Adding the component to an active object already paints the current theme, so StartUp must
  // have run by now.
  auto& background = object.AddComponent<GameBgController>();
  ASSERT_NE(background.imgBg, nullptr);
  EXPECT_EQ(background.imgBg->GetPicture(), ThemeConfig::Get("theme_a")->themeImg.Get());
  EXPECT_EQ(background.imgBg->Type(), eng::ImageType::Simple);
  // Each refresh logs this once, so the count tracks repaints: 1 after adding, 2 after selecting
  // theme_b, still 2 while inactive, 3 after reactivation.
  EXPECT_EQ(log.Count("UpdateUsingTheme"), 1u);
  EXPECT_EQ(log.Count("Simple"), 1u);

  Select(ThemeConfig::Get("theme_b").get());
  EXPECT_EQ(background.imgBg->GetPicture(), ThemeConfig::Get("theme_b")->themeImg.Get());
  EXPECT_EQ(background.imgBg->Type(), eng::ImageType::Tiled);
  EXPECT_EQ(log.Count("Tiled"), 1u);

  object.SetActive(false);
  Select(ThemeConfig::Get("theme_a").get());
  EXPECT_EQ(background.imgBg->Type(), eng::ImageType::Tiled);  // not listening while inactive
  EXPECT_EQ(log.Count("UpdateUsingTheme"), 2u);
  object.SetActive(true);  // refreshes once on activation
  EXPECT_EQ(background.imgBg->Type(), eng::ImageType::Simple);
  EXPECT_EQ(log.Count("UpdateUsingTheme"), 3u);
}

TEST_F(SkinManagerTest, TheBackgroundFallsBackToTheFirstThemeAndNeverShowsWhiteForAMissingPicture) {
  eng::Settings::SetString("UsingThemeId", "\"theme_removed\"");
  StartUp();
  auto& background = eng::GetWorld().CreateObject("Background").AddComponent<GameBgController>();
  EXPECT_EQ(background.imgBg->GetPicture(), ThemeConfig::Get("theme_a")->themeImg.Get());

  // Nothing has asked for theme_b's picture yet and SetUp emptied the caches, so the file is gone
  // before its first load.
  std::filesystem::remove(Root() / "assets" / "th" / "b.png");
  Select(ThemeConfig::Get("theme_b").get());
  EXPECT_EQ(background.imgBg->GetPicture(), nullptr);
  EXPECT_NE(background.imgBg->GetColor(), eng::Color::White());
}

TEST_F(SkinManagerTest, TheBackgroundIsDrawnBehindTheBoardOverTheWholeScreen) {
  eng::DisplayOptions options;
  options.headless = true;
  options.width = 60;
  options.height = 100;
  ASSERT_TRUE(eng::Display::Init(options));
  StartUp();
  auto& camera = eng::GetWorld().CreateObject("Camera").AddComponent<eng::Camera>();
  camera.SetOrthographicSize(5);
  // Black differs from both themes and from the white sprite, so a corner the background failed to
  // cover could not pass for the theme.
  camera.SetBackgroundColor(eng::Color::Black());
  // A board sprite in the middle of the view, created before the background.
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  eng::GetWorld().CreateObject("Tube").AddComponent<eng::SpriteRenderer>(
      eng::Picture::FromTexture(eng::Texture::FromPixels(4, 4, white), 4));
  // Created after the sprite, so drawing in plain creation order would cover the board; the centre
  // pixel below rules that out.
  eng::GetWorld().CreateObject("Background").AddComponent<GameBgController>();

  eng::FrameRunner::Run(1);
  eng::Image frame = eng::Capture::ReadScreen();
  EXPECT_EQ(frame.At(2, 2), kTealTheme);    // corners: the theme
  // The last pixel of the 60 by 100 screen is (59, 99), so this point lies two pixels in from the
  // corner opposite (2, 2).
  EXPECT_EQ(frame.At(57, 97), kTealTheme);
  EXPECT_EQ(frame.At(30, 50), (eng::Pixel{255, 255, 255, 255}));  // the board stays in front

  Select(ThemeConfig::Get("theme_b").get());
  // The selection changes the image component only; another frame has to be drawn before the
  // screen can show it.
  eng::FrameRunner::Run(1);
  frame = eng::Capture::ReadScreen();
  EXPECT_EQ(frame.At(2, 2), kRedTheme);
  // The engine is reset while the display still exists; the base TearDown then resets it again
  // after the shutdown.
  eng::Engine::Reset();
  eng::Display::Shutdown();
}

}  // namespace
