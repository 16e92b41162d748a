#pragma once
// A fresh engine and the local stand-ins for each test, and a way to run frames while real
// requests travel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Web.h"
#include "framework/network/LocationSystem.h"
#include "framework/network/Network.h"
#include "platform/Services.h"
#include "tests/support/RunFrames.h"

namespace network_tests {

class NetworkTest : public testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override {
    eng::Web::Shutdown();
    Clean();
  }

  // Runs frames (1/60 s of game time each, a little real time between) until `done` holds;
  // false when `limit` of real time ran out first.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return test::RunFramesUntil(done, limit);
  }

 private:
  static void Clean() {
    Vantor::C::Network::StopCheckConnection();
    Vantor::C::Network::timeout = eng::Web::kDefaultTimeout;
    Vantor::LocationSystem::Reset();
    eng::Engine::Reset();
    platform::ResetServices();
  }
};

}  // namespace network_tests
