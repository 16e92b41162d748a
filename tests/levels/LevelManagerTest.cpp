/*
 * Checks how saved progress is turned into a level record: a pool is chosen, the level number is
 * located among that pool's stages, and the stage's JSON file is read and cached. Tests write
 * small stage files into a temporary folder, install maps and fake services, set the progress and
 * compare the record's id. LevelManager, the services, the settings and the asset path are shared
 * by the whole process, so the fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "levels/GameData.h"
#include "levels/Initialization.h"
#include "levels/LevelManager.h"
#include "doubles/FakeServices.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"
#include "tests/support/TempFolder.h"

using namespace nController::nLevelManager;
using nController::PersistentData;
using nDataConfig::GameData;
using nDataConfig::MapData;

namespace {

MapData Stages(std::initializer_list<int> counts, const std::string& prefix) {
  MapData map{"test", {}};
  int i = 0;
  // Elements of a braced list are evaluated from left to right, so the name is built from i before
  // i++ moves it on. {5, 4} gives s0 with 5 levels at stage0, then s1 with 4 at stage1. Plain
  // function arguments would not promise that order.
  for (int c : counts) map.stages.push_back({"s" + std::to_string(i), c, prefix + "/stage" + std::to_string(i++)});
  return map;
}

class CatalogueTest : public ::testing::Test {
 protected:
  // No maps are given to GameData here, so a test that reads levels has to provide them.
  void SetUp() override {
    root_.Folder("assets");
    eng::Paths::SetAssetDir(root_ / "assets");
    eng::Settings::Open(root_ / "data");
    LevelManager::Reset();
    platform::ResetServices();
  }
  void TearDown() override {
    platform::ResetServices();
    LevelManager::Reset();
    // Closed here because root_, whose folder holds the settings, is destroyed after TearDown.
    eng::Settings::Close();
    eng::Paths::SetAssetDir({});
  }
  void Write(const std::string& resource, const std::string& text) { root_.Write("assets/" + resource + ".json", text); }
  // A stage file whose records are named prefix-0, prefix-1, ...
  void WriteStage(const std::string& resource, const std::string& prefix, int count) {
    std::string text = R"({"levels":[)";
    for (int i = 0; i < count; ++i)
      text += (i ? "," : "") + std::string(R"({"puzzle_id":")") + prefix + "-" + std::to_string(i) +
              R"(","tubes":[[0,1],[0,1]],"steps":[[0,1]]})";
    Write(resource, text + "]}");
  }
  void UseRemotePool(std::string value) {
    auto remote = std::make_shared<doubles::FakeRemoteConfig>();
    remote->remote["level_pool"] = value;
    platform::Services::Install({.remoteConfig = remote});
  }
  test::TempFolder root_{"tubesort-levels"};
};

// An empty or non-numeric value gives pool 0, which reads the second map just as pool 2 does; the
// pool number in the cache key keeps their entries apart. Level 1000 gets pool 1 although the
// remote value is 2, and its record one-0 matches 1000 mod 5.
TEST_F(CatalogueTest, ChoosesThePoolFromTheRemoteValueAndTheLevel) {
  GameData::SetMaps(Stages({5}, "p1"), Stages({5}, "p2"), Stages({5}, "sp"));
  WriteStage("p1/stage0", "one", 5);
  WriteStage("p2/stage0", "two", 5);
  struct Case {
    const char* remote;
    int playingLevel;
    int pool;
    const char* record;
    const char* cacheKey;
  } cases[] = {
      {"", 0, 0, "two-0", "pool_0_stage_p2/stage0"},    {"abc", 1, 0, "two-1", "pool_0_stage_p2/stage0"},
      {"1", 2, 1, "one-2", "pool_1_stage_p1/stage0"},   {"2", 3, 2, "two-3", "pool_2_stage_p2/stage0"},
      {"2", 1000, 1, "one-0", "pool_1_stage_p1/stage0"},
  };
  for (auto c : cases) {
    UseRemotePool(c.remote);
    PersistentData::PlayingLevel().Value(c.playingLevel);
    auto record = LevelManager::GetPlayingLevelData();
    ASSERT_TRUE(record) << c.remote;
    EXPECT_EQ(LevelManager::levelPool, c.pool) << c.remote;
    EXPECT_EQ(record->puzzle_id, c.record) << c.remote;
    EXPECT_EQ(LevelManager::dictsLevelData.count(c.cacheKey), 1u) << c.remote;
  }
}

TEST_F(CatalogueTest, SpecialLevelsLogTheirCacheAndAdvance) {
  GameData::SetMaps(Stages({5}, "p1"), Stages({5}, "p2"), Stages({2, 3}, "sp"));
  WriteStage("sp/stage0", "a", 2);
  WriteStage("sp/stage1", "b", 3);
  eng::LogCapture log;
  EXPECT_EQ(LevelManager::GetPlayingSpecialLevelData()->puzzle_id, "a-0");
  EXPECT_TRUE(log.Contains("Get new level pool"));
  LevelManager::IncreaseSpecialLevel();
  // Cleared so that the message checked below has to come from the second read.
  log.Clear();
  EXPECT_EQ(LevelManager::GetPlayingSpecialLevelData()->puzzle_id, "a-1");
  EXPECT_TRUE(log.Contains("Level pool existed"));
  // Two advances use up the 2 levels of the first stage, so position 2 is record 0 of the second.
  LevelManager::IncreaseSpecialLevel();
  EXPECT_EQ(LevelManager::GetPlayingSpecialLevelData()->puzzle_id, "b-0");
  EXPECT_EQ(LevelManager::dictsSpecialLevelData.count("special_level_stage_sp/stage1"), 1u);
}

TEST_F(CatalogueTest, SpecialLevelEveryFifthAndTheLevelPropertyOnAdvance) {
  auto analytics = std::make_shared<doubles::FakeAnalytics>();
  platform::Services::Install({.analytics = analytics});
  for (int level : {0, 5, 10}) {
    PersistentData::PlayingLevel().Value(level);
    EXPECT_TRUE(LevelManager::IsNextLevelIsSpecialLevel()) << level;
  }
  for (int level : {4, 6}) {
    PersistentData::PlayingLevel().Value(level);
    EXPECT_FALSE(LevelManager::IsNextLevelIsSpecialLevel()) << level;
  }
  // The loop above leaves the level at 6, so the 7 expected here depends on the order of its
  // values.
  LevelManager::IncreaseNormalLevel();
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 7);
  EXPECT_EQ(analytics->UserProperty("unlock_level"), "7");
}

TEST_F(CatalogueTest, BrokenContentGivesNoRecordAndChangesNoProgress) {
  eng::LogCapture log;
  GameData::Init();  // no map files at all
  EXPECT_TRUE(log.ContainsFragment("Level map missing: data3/mapdata"));
  EXPECT_FALSE(LevelManager::GetPlayingLevelData());

  GameData::SetMaps(Stages({5}, "p1"), Stages({5, 4}, "p2"), Stages({5}, "sp"));
  // This parses as JSON, but puzzle_id is a number instead of a string and the tubes are absent.
  // With no remote value pool 0 is used, which reads the second map, hence p2.
  Write("p2/stage0", R"({"levels": [ {"puzzle_id": 3} ]})");
  EXPECT_FALSE(LevelManager::GetPlayingLevelData()) << "malformed stage file";
  EXPECT_TRUE(log.ContainsFragment("p2/stage0 is malformed"));
  WriteStage("p2/stage1", "short", 2);
  // 8 minus the 5 levels of stage 0 is index 3: inside the 4 levels promised, but past the 2 in
  // the file.
  PersistentData::PlayingLevel().Value(8);  // stage 1, record 3 of a file holding 2
  EXPECT_FALSE(LevelManager::GetPlayingLevelData());
  EXPECT_TRUE(log.ContainsFragment("holds 2 levels but its stage promises 4"));
  EXPECT_EQ(PersistentData::PlayingLevel().Value(), 8);
  Write("data3/mapdata", R"({"update_at":"x","stages":[]})");
  EXPECT_FALSE(GameData::LoadMap("data3/mapdata"));
  EXPECT_TRUE(log.ContainsFragment("has no stages"));
}

TEST_F(CatalogueTest, InitializationRunsOncePerProcess) {
  eng::LogCapture log;
  // The flag outlives a single test, so it is cleared in case the start-up has already run in this
  // process.
  nController::Initialization::init = false;
  nController::Initialization::Run();
  nController::Initialization::Run();
  EXPECT_EQ(log.Count("Initialization"), 1u);
  EXPECT_EQ(log.Count("CreateNewMonth"), 1u) << "the month check runs with the start-up, once";
  EXPECT_EQ(PersistentData::Coin().Value(), 100);
}

}  // namespace
