#pragma once
// A fresh engine, settings store and service bundle per test, with every service faked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "platform/Services.h"

namespace testing_services {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    // A parameterised test's name holds a '/': one folder per test, not a folder left behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir_ = std::filesystem::temp_directory_path() / ("tubesort_services_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    eng::Settings::Open(dataDir_);
    fakes_.emplace(doubles::FakeServices::Install());
  }
  void TearDown() override {
    fakes_.reset();  // the local stand-ins are back
    eng::Engine::Reset();
    eng::Settings::Close();
    std::filesystem::remove_all(dataDir_);
  }
  doubles::FakeServices& fakes() { return *fakes_; }

  std::filesystem::path dataDir_;
  std::optional<doubles::FakeServices> fakes_;
};

}  // namespace testing_services
