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
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      eng::FrameRunner::Run(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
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
