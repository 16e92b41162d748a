#pragma once
// A fresh engine, settings store and faked services per test, and a sender component in the
// scene that has not seen the analytics backend ready yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "framework/host/Static.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace analytics_testing {

using Vantor::Tracking::FirebaseTracking;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    Vantor::Static::Reset();
    FirebaseTracking::ResetState();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tubesort_analytics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    eng::Settings::Open(dataDir_);
    fakes_.emplace(doubles::FakeServices::Install());
    sender_ = &eng::GetWorld().CreateObject("tracking").AddComponent<FirebaseTracking>();
  }
  void TearDown() override {
    eng::Engine::Reset();
    fakes_.reset();
    FirebaseTracking::ResetState();
    Vantor::Static::Reset();
    eng::Settings::Close();
    std::filesystem::remove_all(dataDir_);
  }

  // The backend becomes ready and the sender sees it on the next frame.
  void BecomeReady() {
    Vantor::Static::IsFirebaseReady = true;
    eng::FrameRunner::Run(1);
    ASSERT_TRUE(FirebaseTracking::IsInitialized());
  }
  doubles::FakeAnalytics& analytics() { return *fakes_->analytics; }

  std::filesystem::path dataDir_;
  std::optional<doubles::FakeServices> fakes_;
  FirebaseTracking* sender_ = nullptr;
};

}  // namespace analytics_testing
