// The capture keys of a developer start: a run pictures its levels one by one, one run at a
// time, and the player's level is the same after it as before it; a normal start has no keys.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CaptureFixture.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Input.h"
#include "services/capture/CaptureScreen.h"
#include "services/capture/Screenshot.h"
#include "tests/support/CaptureFolder.h"

using namespace testing_capture;

namespace {

// Keys are queued as input, and the capture tools answer by loading levels and writing PNG files
// into pictures_. While a run goes on it changes the stored PlayingLevel, so the tests compare
// that value with kPlayersLevel after the run has ended or been cut short. Progress is seen
// through LevelCaptureRun::IsAnyRunGoing, which both tools share, and the results through the
// folder's file names, the pictures' pixels and the log.
constexpr int kPlayersLevel = 42;  // the player is on level 43 as seen

class CaptureRunTest : public CaptureGameTest {
 protected:
  // The level is stored before the game starts, so the start already finds a player with progress
  // to lose.
  void StartDeveloperGame() {
    nController::PersistentData::PlayingLevel().Value(kPlayersLevel);
    StartGame(/*captureBuild=*/false, /*devTools=*/true);
  }
  template <class Tool>
  Tool* FindTool() {
    // Gives null both when there is no CaptureTools object and when it lacks the component, so a
    // normal start can be checked without a special case.
    eng::Object* tools = eng::GetWorld().Find("CaptureTools");
    return tools ? tools->GetComponent<Tool>() : nullptr;
  }
  // The key is only queued, and the one frame stepped here lets the game read it.
  void Press(char key) {
    eng::Input::QueueKey(key);
    game_->Step();
  }
  // Allows the given time at 60 frames a second plus 120 frames, two seconds, to spare. It also
  // succeeds at once when no run was started, so callers that need a run check for one or look at
  // its files.
  bool RunToTheEnd(float seconds) {
    return game_->RunUntil([] { return !nCapture::LevelCaptureRun::IsAnyRunGoing(); }, int(seconds * 60) + 120);
  }
  static std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty list instead of throwing.
    // Subfolders are skipped, and the names are sorted because directory order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CaptureRunTest, TheCKeyPicturesTheFirstTenLevelsOnceAndLeavesThePlayersLevel) {
  StartDeveloperGame();
  eng::LogCapture log;
  Press('c');
  ASSERT_TRUE(nCapture::LevelCaptureRun::IsAnyRunGoing());
  std::vector<int> shown;
  game_->RunUntil(
      [&] {
        // Adds a level only when it differs from the last one noted, so the list holds changes and
        // not frames. The wait ends at the third entry, while the run is still under way for the
        // key presses below.
        if (shown.empty() || shown.back() != gameplay().PlayingLevel) shown.push_back(gameplay().PlayingLevel);
        return shown.size() >= 3;
      },
      600);
  Press('c');  // ignored: one run at a time
  Press('s');
  ASSERT_TRUE(RunToTheEnd(10 * nCapture::CaptureScreen::kWaitSeconds));

  std::vector<std::string> expected;
  // The files count from zero while the board counts from one, so "Level 0.png" shows level 1.
  for (int level = 0; level <= 9; ++level) expected.push_back("Level " + std::to_string(level) + ".png");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(pictures_), expected);
  EXPECT_FALSE(std::filesystem::exists(pictures_ / "Screenshots")) << "the S key waited for the C run";
  EXPECT_EQ(log.Count("CaptureScreen: a capture run is going; the key is ignored"), 1u);
  EXPECT_EQ(log.Count("Screenshot: a capture run is going; the key is ignored"), 1u);
  EXPECT_TRUE(log.Contains("CaptureScreen: 10 pictures saved in " + pictures_.string()));
  EXPECT_GE(shown.size(), 3u);
  EXPECT_EQ(std::vector<int>(shown.end() - 2, shown.end()), (std::vector<int>{2, 3})) << "levels 1, 2, 3... as seen";

  const auto first = eng::Image::LoadPng(pictures_ / "Level 0.png");
  const auto last = eng::Image::LoadPng(pictures_ / "Level 9.png");
  ASSERT_TRUE(first && last);
  first->SavePng(test::CaptureFolder() / "capture_screen_level_1.png");
  EXPECT_EQ(first->width, 540);
  EXPECT_EQ(first->height, 960);
  EXPECT_GT(first->PixelsDifferentFrom(*last, 8), 1000u) << "two different boards";

  EXPECT_EQ(PlayerLevel(), kPlayersLevel);
  ASSERT_TRUE(game_->WaitUntilPlaying());
  // The stored level counts from zero and the board's from one: 42 in the data is 43 in play.
  EXPECT_EQ(gameplay().PlayingLevel, kPlayersLevel + 1) << "the player's own level is back on the board";
}

TEST_F(CaptureRunTest, ARunCutShortByTheGameEndingLeavesThePlayersLevel) {
  StartDeveloperGame();
  Press('c');
  game_->StepSeconds(4.0f);
  ASSERT_TRUE(nCapture::LevelCaptureRun::IsAnyRunGoing());
  // Proves that the stored value really was changed at this moment; otherwise finding the player's
  // level after EndGame would show nothing.
  ASSERT_NE(PlayerLevel(), kPlayersLevel) << "the run is on one of its own levels";
  EndGame();
  EXPECT_FALSE(nCapture::LevelCaptureRun::IsAnyRunGoing());
  // EndGame has reopened the data folder, so this reads the level as it was kept on disk and not a
  // value left in the ended game.
  EXPECT_EQ(PlayerLevel(), kPlayersLevel);
}

TEST_F(CaptureRunTest, TheSKeySavesTransparentFullSizePicturesNumberedAsTheLevelsAreSeen) {
  StartDeveloperGame();
  auto* screenshot = FindTool<nCapture::Screenshot>();
  ASSERT_NE(screenshot, nullptr);
  // Both ends are included, so this gives two pictures. It has to be set before the key starts the
  // run.
  screenshot->lastLevel = screenshot->firstLevel + 1;  // two of the five hundred
  Press('s');
  ASSERT_TRUE(RunToTheEnd(2 * nCapture::Screenshot::kWaitSeconds));
  EXPECT_EQ(FilesIn(pictures_ / "Screenshots"), (std::vector<std::string>{"501.png", "502.png"}));
  const auto picture = eng::Image::LoadPng(pictures_ / "Screenshots" / "501.png");
  ASSERT_TRUE(picture);
  picture->SavePng(test::CaptureFolder() / "screenshot_level_501.png");
  EXPECT_EQ(picture->width, nCapture::Screenshot::kWidth);
  EXPECT_EQ(picture->height, nCapture::Screenshot::kHeight);
  EXPECT_EQ(PlayerLevel(), kPlayersLevel);
}

TEST_F(CaptureRunTest, ATransparentScreenshotHasAlphaWhereTheCameraDrawsNothing) {
  StartGame(/*captureBuild=*/false, /*devTools=*/true);  // a new player: level 1 starts
  ASSERT_TRUE(game_->WaitUntilPlaying());
  game_->StepSeconds(1.0f);
  eng::Object* background = eng::GetWorld().Find("Background");
  ASSERT_NE(background, nullptr);
  // Switched off so that the corner checked below is left undrawn and can come out transparent.
  background->SetActive(false);  // the theme's picture covers the whole view
  const auto file = pictures_ / "transparent.png";
  ASSERT_TRUE(nCapture::Screenshot::TakeTransparentScreenshot(*eng::Camera::Main(), 270, 480, file));
  const auto picture = eng::Image::LoadPng(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 270);
  EXPECT_EQ(picture->At(0, 0).a, 0) << "nothing drawn in the corner";
  size_t opaque = 0;
  // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits each pixel's
  // alpha. Of 270 x 480 = 129600 pixels, more than 500 must be fully opaque.
  for (size_t i = 3; i < picture->rgba.size(); i += 4) opaque += picture->rgba[i] == 255;
  EXPECT_GT(opaque, 500u) << "the board is drawn";
  EXPECT_GT(eng::Capture::ReadScreen().PixelsDifferentFrom(*picture), 0u);
  EXPECT_EQ(eng::Camera::Main()->BackgroundColor().a, 1.0f) << "the camera keeps its own clear";
}

TEST_F(CaptureRunTest, OnlyADeveloperStartHasTheCaptureKeys) {
  // The normal start has to come first: both rounds share pictures_, and a "Level 0.png" left by
  // the developer round would fail the check that a normal start writes none.
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "--dev" : "a normal start");
    nController::PersistentData::PlayingLevel().Value(kPlayersLevel);
    StartGame(/*captureBuild=*/false, dev);
    EXPECT_EQ(FindTool<nCapture::CaptureScreen>() != nullptr, dev);
    EXPECT_EQ(FindTool<nCapture::Screenshot>() != nullptr, dev);
    Press('c');
    Press('s');
    game_->StepSeconds(2.0f);
    EXPECT_EQ(nCapture::LevelCaptureRun::IsAnyRunGoing(), dev);
    EXPECT_EQ(std::filesystem::exists(pictures_ / "Level 0.png"), dev);
    // In the developer round this cuts a run short, so the level check below also covers the
    // player's level being put back.
    EndGame();
    EXPECT_EQ(PlayerLevel(), kPlayersLevel);
  }
}

}  // namespace
