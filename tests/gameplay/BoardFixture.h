#pragma once
// A small board built straight from tube arrays, without the tube container: tubes stand in a
// row, balls sit in their slots, and the gameplay controller holds the census.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/Tween.h"
#include "gameplay/Ball.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/UndoManager.h"
#include "gameplay/hint/Hint.h"

namespace testing_board {

inline std::filesystem::path FreshDataDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tubesort_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    dataDir_ = FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    eng::Settings::Open(dataDir_);
    nUndoSystem::UndoManager::ClearCommand();
    nUndoSystem::UndoManager::onUndoCountChange = nullptr;
    nGameplay::BallAnimateManager::ClearAnimateList();
    controller_ = &eng::GetWorld().CreateObject("Gameplay").AddComponent<nController::GameplayController>();
    eng::FrameRunner::Run(1);  // the controller starts (and stops accepting taps until a level plays)
  }
  void TearDown() override {
    tubes_.clear();
    eng::Engine::Reset();
    eng::Settings::Close();
    std::filesystem::remove_all(dataDir_);
  }

  // Arrays as in a level record: top ball first, 0 for an empty slot, length = capacity.
  void Build(const std::vector<std::vector<int>>& arrays, bool hide = false) {
    controller_->SetBallCounts(arrays);
    controller_->IsPlaying = true;
    for (size_t i = 0; i < arrays.size(); ++i) {
      if (!board_) board_ = &eng::GetWorld().CreateObject("Board");
      auto& object = eng::GetWorld().CreateObject("Tube" + std::to_string(i), board_);
      object.GetTransform().SetPosition({float(i) * 2.0f, 0, 0});
      auto& tube = object.AddComponent<nGameplay::Tube>();
      object.AddComponent<nGameplay::nHint::Hint>();
      tube.TubeId = int(i);
      tube.TubeSize = int(arrays[i].size());
      tube.PlaceAnchors(tube.TubeSize);
      tube.onSelectTube = [this](nGameplay::Tube* t) { controller_->OnClickTube(t); };
      std::vector<int> ids;
      for (int id : arrays[i])
        if (id != 0) ids.push_back(id);
      for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto& ballObject = eng::GetWorld().CreateObject("Ball", tube.slots[tube.balls.size()]);
        ballObject.AddComponent<eng::SpriteRenderer>();
        auto& ball = ballObject.AddComponent<nGameplay::Ball>();
        ballObject.AddComponent<nGameplay::nHint::Hint>();
        ball.BallId = *it;
        tube.InsertBallData(&ball);
        if (hide && tube.GetSlotLeft() > 0) ball.SetHideBall(true);
      }
      tubes_.push_back(&tube);
    }
  }

  nGameplay::Tube& tube(size_t i) { return *tubes_.at(i); }
  void Tap(size_t i) { tube(i).OnTap(); }
  // Top ball first, as in a record, with 0 for free slots.
  std::vector<int> Ids(size_t i) {
    std::vector<int> out;
    auto& t = tube(i);
    for (int k = 0; k < t.GetSlotLeft(); ++k) out.push_back(0);
    for (auto it = t.balls.rbegin(); it != t.balls.rend(); ++it) out.push_back((*it)->BallId);
    return out;
  }
  void Settle(float seconds = 2.0f) { eng::FrameRunner::RunSeconds(seconds); }

  nController::GameplayController* controller_ = nullptr;
  eng::Object* board_ = nullptr;
  std::vector<nGameplay::Tube*> tubes_;
  std::filesystem::path dataDir_;
};

}  // namespace testing_board
