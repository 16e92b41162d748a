#pragma once
// A fresh engine, settings store and faked service bundle per test, and frames run on a clock
// whose real time can be told apart from game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "framework/host/Static.h"
#include "platform/Services.h"
#include "tracking/startup/ServiceStarters.h"

namespace testing_attribution {

class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tubesort_attribution_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    eng::Settings::Open(dataDir_);
    fakes_.emplace(doubles::FakeServices::Install());
  }
  void TearDown() override {
    fakes_.reset();  // the local stand-ins are back
    eng::Engine::Reset();
    Vantor::Static::Reset();
    nTracker::ResetServiceStarters();
    eng::Settings::Close();
    std::filesystem::remove_all(dataDir_);
  }
  doubles::FakeServices& fakes() { return *fakes_; }

  // Runs frames until `seconds` of real time have passed since the engine was reset.
  static void RunUntilRealTime(double seconds) {
    while (eng::Time::UnscaledTime() + 1e-6 < seconds) eng::FrameRunner::Run(1);
  }

  std::filesystem::path dataDir_;
  std::optional<doubles::FakeServices> fakes_;
};

}  // namespace testing_attribution
