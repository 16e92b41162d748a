#pragma once
// The real game on the headless harness with the switches a start can choose (capture build,
// developer tools), on a fresh data folder, driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "gameplay/GameplayController.h"
#include "gameplay/TubeContainer.h"
#include "playerdata/PersistentData.h"
#include "tests/support/TempFolder.h"

namespace testing_capture {

class CaptureGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetProcess();
    folder_ = std::make_unique<test::TempFolder>("tubesort-capture");
    dataDir_ = folder_->Path() / "data";
    pictures_ = folder_->Path() / "pictures";
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);  // the player's data can be prepared before the start
  }
  void TearDown() override {
    game_.reset();
    game::ResetProcess();
    folder_.reset();
  }
  // The pictures of the capture keys go to pictures_.
  void StartGame(bool captureBuild, bool devTools = false, int width = 540, int height = 960) {
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.width = width;
    options.height = height;
    options.quiet = true;
    options.switches.captureBuild = captureBuild;
    options.switches.devTools = devTools;
    options.switches.captureDir = pictures_;
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
  }
  // Ends the game as a process ending would, and opens the player's data again to read it.
  void EndGame() {
    game_.reset();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
  }
  game::GameScene& scene() { return game_->Scene(); }
  nController::GameplayController& gameplay() { return *scene().gameplay; }
  nGameplay::TubeContainer& board() { return *scene().container; }
  static int PlayerLevel() { return nController::PersistentData::PlayingLevel().Value(); }

  std::unique_ptr<game::HeadlessGame> game_;
  std::unique_ptr<test::TempFolder> folder_;
  std::filesystem::path dataDir_, pictures_;
};

}  // namespace testing_capture
