#pragma once
// Each test writes its record files (and its settings store) into a fresh data folder of its
// own, with a fake device whose install id is known.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doubles/FakeServices.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "platform/Services.h"
#include "tests/support/TempFolder.h"

namespace sinks_test {

class SinksTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::Paths::SetDataDir(folder_.Path());
    device_ = std::make_shared<doubles::FakeDeviceInfo>();
    device_->installId = "install-7f3a";
    platform::Services::Install({.device = device_});
  }
  void TearDown() override {
    platform::ResetServices();
    // The analytics stand-in keeps user properties in the settings store: the next test opens
    // a store of its own folder.
    eng::Settings::Close();
    eng::Paths::SetDataDir({});
  }

  // Every line of a file in the data folder, each parsed (a line that is not JSON fails the test).
  static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << path << ": " << line;
      lines.push_back(std::move(parsed));
    }
    return lines;
  }

  test::TempFolder folder_{"platform-sinks"};
  std::shared_ptr<doubles::FakeDeviceInfo> device_;
};

}  // namespace sinks_test
