// The game names its window, variables and data folder as it always has.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/AppIdentity.h"
#include "engine/core/Paths.h"
#include "engine/present/Display.h"
#include "gameplay/content/GameIdentity.h"
#include "tests/support/ScopedEnvironment.h"

namespace {
namespace fs = std::filesystem;

using ScopedVariable = test::ScopedEnvironment;

// The identity belongs to the whole process. The one in force is saved and put back so that other
// tests in the same program keep theirs.
class GameIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::AppIdentity::Current();
    nContent::UseGameIdentity();
  }
  void TearDown() override { eng::AppIdentity::Set(saved_); }
  eng::AppIdentity saved_;
};

TEST_F(GameIdentityTest, TitleVariablesAndDataFolderAreTheGames) {
  EXPECT_EQ(eng::AppIdentity::Current().title, "Tube Sort");

  // The process id in the folder name keeps test runs going on at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("game_identity_" + std::to_string(::getpid()));
  ScopedVariable home("HOME", root.c_str());
  ScopedVariable xdg("XDG_DATA_HOME", nullptr);
  {
    // Taken out for this block only, as a value from the caller's environment would win over HOME.
    ScopedVariable data("TUBESORT_DATA_DIR", nullptr);
    EXPECT_EQ(eng::Paths::DataDir(), root / ".local/share/tubesort");
  }
  ScopedVariable data("TUBESORT_DATA_DIR", (root / "chosen").c_str());
  // A chosen folder is used exactly as given, with no tubesort folder added below it.
  EXPECT_EQ(eng::Paths::DataDir(), root / "chosen");
  ScopedVariable assets("TUBESORT_ASSETS", "/shipped/content");
  EXPECT_EQ(eng::Paths::AssetDir(), fs::path("/shipped/content"));
  fs::remove_all(root);
}

TEST_F(GameIdentityTest, TheHeadlessSwitchIsTubesortHeadless) {
  {
    ScopedVariable off("TUBESORT_HEADLESS", nullptr);
    EXPECT_FALSE(eng::Display::HeadlessRequested());
  }
  ScopedVariable on("TUBESORT_HEADLESS", "1");
  EXPECT_TRUE(eng::Display::HeadlessRequested());
  // The text shown to a player without a window must name the game's own variable, not an engine
  // default.
  const std::string reason = eng::Display::NoWindowReason({});
  EXPECT_NE(reason.find("--headless or TUBESORT_HEADLESS=1"), std::string::npos) << reason;
}

}  // namespace
