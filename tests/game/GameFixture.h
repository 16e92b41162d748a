#pragma once
// The real game scene on the headless display, on a fresh data folder, driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/Display.h"
#include "engine/present/Input.h"
#include "engine/present/Renderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "levels/Initialization.h"
#include "levels/LevelManager.h"
#include "platform/Services.h"

namespace testing_game {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tubesort_game_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    nController::Initialization::init = false;
    nController::nLevelManager::LevelManager::Reset();
    platform::ResetServices();
    eng::DisplayOptions display;
    display.headless = true;
    ASSERT_TRUE(eng::Display::Init(display));
    eng::Renderer::EnsureInstalled();
    eng::Input::EnsureInstalled();
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::Display::Shutdown();  // the next test opens a fresh display of the default size
    eng::Settings::Close();
    eng::Paths::SetDataDir({});
    std::filesystem::remove_all(dataDir_);
  }
  void StartGame(bool startFlow = true) { scene_ = game::BuildGameScene(startFlow); }
  nController::GameplayController& gameplay() { return *scene_.gameplay; }
  nGameplay::Tube& tube(size_t i) { return *scene_.container->AllTubes.at(i); }
  void TapTube(size_t i) {
    eng::Input::InjectTapWorld(tube(i).collider->WorldBounds().center.xy());
    eng::FrameRunner::Run(2);
  }
  bool WaitUntilPlaying(int maxFrames = 600) {
    return eng::FrameRunner::RunUntil([this] { return gameplay().IsPlaying; }, maxFrames);
  }

  game::GameScene scene_;
  std::filesystem::path dataDir_;
};

}  // namespace testing_game
