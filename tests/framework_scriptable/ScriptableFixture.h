#pragma once
// A fresh engine, a settings store and an asset folder of the test's own, and no scriptable
// asset left over from another test.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "framework/scriptable/DelayedCall.h"
#include "framework/scriptable/ScriptableAssets.h"

class ScriptableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::Time::Reset();
    eng::Settings::Open(data.Path());
    eng::Paths::SetAssetDir(assets.Path());
  }
  void TearDown() override {
    eng::Engine::Reset();
    Vantor::Scriptable::ScriptableAssets::ForgetAll();
    Vantor::Scriptable::SetDelayRunner({});
    eng::Paths::SetAssetDir({});
    eng::Settings::Close();
    eng::Time::SetTimeScale(1);
  }
  // Writes an asset file under the asset folder ("Scriptable/Coins" -> Scriptable/Coins.json).
  void WriteAsset(const std::string& resourcePath, const std::string& json) const {
    assets.Write(resourcePath + ".json", json);
  }
  // A restart of the game as far as the settings store goes.
  static void ReopenSettings(const std::filesystem::path& folder) {
    eng::Settings::Close();
    eng::Settings::Open(folder);
  }

  test::TempFolder data{"scriptable-data"};
  test::TempFolder assets{"scriptable-assets"};
};
