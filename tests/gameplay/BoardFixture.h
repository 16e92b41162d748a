#pragma once
// A small board built from tube arrays on a real tube container (its pool, sizing and fill):
// the tubes stand in a row and the gameplay controller plays on it.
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
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/hint/Hint.h"
#include "tests/support/TempFolder.h"

namespace testing_board {

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::Settings::Open(folder_.Path());
    nUndoSystem::UndoManager::ClearCommand();
    nUndoSystem::UndoManager::onUndoCountChange.Clear();
    nGameplay::BallAnimateManager::ClearAnimateList();
    controller_ = &eng::GetWorld().CreateObject("Gameplay").AddComponent<nController::GameplayController>();
    eng::FrameRunner::Run(1);  // the controller starts (and stops accepting taps until a level plays)
  }
  void TearDown() override {
    tubes_.clear();
    container_ = nullptr;
    eng::Engine::Reset();
    eng::Settings::Close();
  }

  // The board's pool of tubes, listened to by the controller.
  nGameplay::TubeContainer& MakeContainer() {
    if (container_) return *container_;
    auto& object = eng::GetWorld().CreateObject("TubeContainer");
    nGameplay::TubeContainer::AddPool(object, poolSize_);
    container_ = &object.AddComponent<nGameplay::TubeContainer>();
    controller_->SetContainer(container_);
    return *container_;
  }

  // Arrays as in a level record: top ball first, 0 for an empty slot, length = capacity. Built
  // like a level load (sizing, the fill), then the tubes stand in a row and taps are accepted.
  void Build(const std::vector<std::vector<int>>& arrays, bool hide = false) {
    auto& container = MakeContainer();
    container.currentTubeAdded = nullptr;
    controller_->SetBallCounts(arrays);
    container.SetUpTubeSize(arrays);
    container.isHideLevel = hide;
    bool built = false;
    container.StartCreateBall(arrays, [&built] { built = true; });
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&built] { return built; }, 2000));
    tubes_.clear();
    for (size_t i = 0; i < arrays.size(); ++i) {
      nGameplay::Tube* t = container.AllTubes[i];
      t->GetTransform().SetPosition({float(i) * 2.0f, 0, 0});
      tubes_.push_back(t);
    }
    controller_->IsPlaying = true;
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
  nGameplay::TubeContainer* container_ = nullptr;
  int poolSize_ = 20;
  std::vector<nGameplay::Tube*> tubes_;
  test::TempFolder folder_{"tubesort-board"};
};

}  // namespace testing_board
