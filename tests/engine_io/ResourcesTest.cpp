/*
 * Builds a small asset folder for each test and checks how resource names become files and how
 * those files are read. Names usually come without an extension, and the lookup tries several in a
 * set order. A failed load gives an empty optional and a log entry, so the tests look at both. The
 * asset folder is a global setting, which is why TearDown clears it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "tests/support/TempFolder.h"

namespace {

using eng::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = root.Path() / "assets";
    root.Write("assets/data/mapdata.json", R"({"stages":["stage_1"]})");
    root.Write("assets/data/mapdata.txt", "the .txt twin is never picked while the .json exists");
    root.Write("assets/texts/credits.txt", "made with care");
    root.Write("assets/raw/table", "bare file");
    root.Write("assets/broken.json", R"({"tubes": [1, 2,)");
    // The syntax is valid, but 1e400 exceeds the largest double, about 1.8e308.
    root.Write("assets/huge.json", R"({"tubes": [[1e400]]})");
    // This is valid JSON just outside the asset folder, so "../secret" would load if the path were
    // let through.
    root.Write("secret.json", R"({"key":"outside the asset folder"})");
    eng::Paths::SetAssetDir(assets);
  }
  void TearDown() override { eng::Paths::SetAssetDir({}); }

  test::TempFolder root;
  std::filesystem::path assets;
};

TEST_F(ResourcesTest, FindsJsonThenTxtThenTheBarePath) {
  EXPECT_EQ(Resources::Find("data/mapdata"), assets / "data/mapdata.json");
  EXPECT_EQ(Resources::Find("texts/credits"), assets / "texts/credits.txt");
  EXPECT_EQ(Resources::Find("raw/table"), assets / "raw/table");
  EXPECT_EQ(Resources::LoadText("texts/credits"), "made with care");
  const auto map = Resources::LoadJson("data/mapdata");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ((*map)["stages"][0], "stage_1");
}

TEST_F(ResourcesTest, AMissingFileIsLoggedWithItsPath) {
  eng::LogCapture log;
  EXPECT_FALSE(Resources::LoadJson("data/stage_404").has_value());
  EXPECT_FALSE(Resources::Exists("data/stage_404"));
  // Counted after both calls, so LoadJson logs one error and Exists logs none.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log.ContainsFragment("Missing resource \"data/stage_404\""));
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedWithItsPath) {
  eng::LogCapture log;
  EXPECT_FALSE(Resources::LoadJson("broken").has_value());
  EXPECT_TRUE(log.ContainsFragment("Malformed JSON in resource \"broken\""));
  EXPECT_TRUE(Resources::LoadText("broken").has_value());  // the text itself is readable

  EXPECT_FALSE(Resources::LoadJson("huge").has_value());  // a number beyond double, not an exception
  EXPECT_TRUE(log.ContainsFragment("Malformed JSON in resource \"huge\": tubes[0][0]: number out of range"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetFolderAreRefused) {
  // The list mixes both slash styles, absolute paths, a drive letter and the empty name.
  for (const char* path : {"../secret", "data/../../secret", "..\\secret", "/etc/hostname", "\\server\\share",
                           "C:/windows/win", "..", ""}) {
    // A new capture for each path keeps an earlier message from satisfying the checks.
    eng::LogCapture log;
    EXPECT_FALSE(Resources::LoadJson(path).has_value()) << path;
    EXPECT_TRUE(log.ContainsFragment("Refused resource path")) << path;
    // A refused path must be turned away before any lookup, so no missing file is reported.
    EXPECT_FALSE(log.ContainsFragment("Missing resource")) << path;
  }
  EXPECT_TRUE(Resources::IsSafePath("data/mapdata"));
  EXPECT_TRUE(Resources::IsSafePath("data/..hidden/x"));  // only a whole ".." step climbs
}

}  // namespace
