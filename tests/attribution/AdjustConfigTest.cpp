// The attribution settings are read by field name; a value the tracker cannot take is an error
// naming the field, and then the whole asset gives way to the defaults (nothing half-read).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/support/TempFolder.h"
#include "tracking/attribution/AdjustConfig.h"

using Vantor::Tracking::AdjustConfig;
using Vantor::Tracking::AdjustEnvironment;
using Vantor::Tracking::AdjustLogLevel;

namespace {

// Each test writes its own settings asset into a temporary folder and reads it back through the
// shared AdjustConfig instance. That instance outlives a test, so it is unloaded on both sides of
// each one, and an asset has to be written before the Instance() call that should see it.
class AdjustConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Paths::SetAssetDir(assets.Path());
    AdjustConfig::Unload();
  }
  // Runs while the assets member still exists, so the asset path is cleared before the temporary
  // folder goes away.
  void TearDown() override {
    eng::Paths::SetAssetDir({});
    AdjustConfig::Unload();
  }
  void WriteAsset(const std::string& json) { assets.Write("AdjustConfig.json", json); }
  test::TempFolder assets{"attribution-settings"};
};

TEST_F(AdjustConfigTest, TheAssetsValuesAreReadByNameAndTheDerivedAnswersFollow) {
  WriteAsset(R"({"appTokenAndroid": "a1b2c3d4e5f6", "environment": "Sandbox", "logLevel": "Verbose"})");
  AdjustConfig& config = AdjustConfig::Instance();
  EXPECT_EQ(config.AppToken(), "a1b2c3d4e5f6");
  EXPECT_EQ(config.Environment(), AdjustEnvironment::Sandbox);
  EXPECT_FALSE(config.IsProductEnvironment());
  EXPECT_EQ(config.LogLevel(), AdjustLogLevel::Verbose);
  EXPECT_FALSE(config.IsErrorLogLevel());
  // Changes the loaded instance only: the asset still says Sandbox, and the unload in TearDown
  // drops the change.
  config.SetProductEnvironment();
  EXPECT_TRUE(config.IsProductEnvironment());
}

TEST_F(AdjustConfigTest, AbsentFieldsKeepTheirDefaults) {
  WriteAsset(R"({"appTokenAndroid": "a1b2c3d4e5f6"})");
  EXPECT_TRUE(AdjustConfig::Instance().IsProductEnvironment());
  EXPECT_TRUE(AdjustConfig::Instance().IsErrorLogLevel());
}

TEST_F(AdjustConfigTest, AValueTheTrackerCannotTakeIsAnErrorNamingItsField) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"appTokenAndroid": "a1b2c3d4e5f6", "environment": "Staging"})",
       "environment: expected one of Sandbox, Production, got \"Staging\""},
      {R"({"appTokenAndroid": "a1b2c3d4e5f6", "logLevel": 5})", "logLevel: expected"},
      {R"({"appTokenAndroid": "A1B2C3D4E5F6", "environment": "Sandbox"})",
       "appTokenAndroid: expected 12 lower-case letters and digits"},
      {R"({"appTokenAndroid": "short", "environment": "Sandbox"})", "appTokenAndroid: expected 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The previous case left its result loaded; without this, Instance() would not have to read
    // the asset written next.
    AdjustConfig::Unload();
    WriteAsset(c.json);
    // Capturing has to begin before Instance(), the call that reads the asset and reports the bad
    // field.
    eng::LogCapture log;
    const AdjustConfig& config = AdjustConfig::Instance();
    // The first two cases carry a well-formed token, so an empty one here shows that a single bad
    // field discards the good ones too.
    EXPECT_TRUE(config.AppToken().empty()) << "nothing half-read";
    // The last two cases ask for Sandbox, so production here means the default took its place.
    EXPECT_TRUE(config.IsProductEnvironment());
    EXPECT_TRUE(log.ContainsFragment(c.fragment));
    EXPECT_FALSE(log.ContainsFragment("A1B2C3D4E5F6")) << "a token is not written out, even a bad one";
  }
}

}  // namespace
