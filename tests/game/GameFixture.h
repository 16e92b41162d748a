#pragma once
// The real game on the headless harness, on a fresh data folder, driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "platform/Services.h"
#include "tests/support/TempFolder.h"

namespace testing_game {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetProcess();
    folder_ = std::make_unique<test::TempFolder>("tubesort-game");
    dataDir_ = folder_->Path();
    // The player's data can be prepared before the game starts.
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
  }
  void TearDown() override {
    game_.reset();
    game::ResetProcess();
    folder_.reset();
  }
  // Closes the game as a process ending would, and opens the player's data again so that it can
  // be prepared (and services installed) before the next StartGame.
  void RestartProcess() {
    game_.reset();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
  }
  void StartGame(bool startFlow = true, int width = 540, int height = 960) {
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.startFlow = startFlow;
    options.width = width;
    options.height = height;
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
    scene_ = game_->Scene();
  }
  nController::GameplayController& gameplay() { return *scene_.gameplay; }
  nGameplay::Tube& tube(size_t i) { return *scene_.container->AllTubes.at(i); }
  void TapTube(size_t i) { game_->TapTube(i); }
  bool WaitUntilPlaying(int maxFrames = 600) { return game_->WaitUntilPlaying(maxFrames); }

  std::unique_ptr<game::HeadlessGame> game_;
  game::GameScene scene_;
  std::unique_ptr<test::TempFolder> folder_;
  std::filesystem::path dataDir_;
};

}  // namespace testing_game
