#pragma once
// A fresh engine with the framework's host and game loop installed, as the game has them after
// start-up, and the in-memory data store.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"

namespace hosttest {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    Vantor::App::SetDataStore(nullptr);
    Vantor::App::Init();
    Vantor::GameLoop::Init();
  }
  void TearDown() override {
    eng::Engine::Reset();
    Vantor::App::SetDataStore(nullptr);
  }
  // Scaled time caps a frame at a third of a second, so the default step stays below it.
  static void Frames(int count, float delta = 0.25f) { eng::FrameRunner::Run(count, delta); }
  static Vantor::GlobalComponent& Host() { return *Vantor::App::Host(); }
};

}  // namespace hosttest
