#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::SettingKind;
using eng::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Open(folder.Path()); }
  void TearDown() override { Settings::Close(); }

  void Restart() {
    Settings::Close();
    Settings::Open(folder.Path());
  }

  fs::path DatabaseFile() const { return folder.Path() / eng::SettingsStore::kFileName; }

  std::vector<fs::path> MovedAsideFiles() const {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  test::TempFolder folder;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsTest, ValuesOfEveryKindSurviveARestart) {
  Settings::SetInt("UndoLeft", -7);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("Coin", "100");
  Settings::SetString("name", std::string("quote \" nul \0 end", 17));
  Settings::SetString("empty", "");
  Restart();

  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), -7);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.0f), 0.25f);
  EXPECT_EQ(Settings::GetString("Coin", "x"), "100");
  EXPECT_EQ(Settings::GetString("name"), std::string("quote \" nul \0 end", 17));
  EXPECT_EQ(Settings::GetString("empty", "x"), "");
  EXPECT_TRUE(Settings::HasKey("empty"));
  EXPECT_EQ(Settings::KindOf("UndoLeft"), SettingKind::Int);
  EXPECT_EQ(Settings::KindOf("volume"), SettingKind::Float);
  EXPECT_EQ(Settings::KindOf("Coin"), SettingKind::String);
  EXPECT_EQ(Settings::KindOf("absent"), SettingKind::None);
}

TEST_F(SettingsTest, AbsentKeysAndKeysOfAnotherKindAnswerTheDefault) {
  EXPECT_EQ(Settings::GetInt("absent", 2), 2);
  EXPECT_FALSE(Settings::HasKey("absent"));
  Settings::SetString("Coin", "100");
  EXPECT_EQ(Settings::GetInt("Coin", 5), 5);        // a JSON-text key is never read as a native int
  EXPECT_FLOAT_EQ(Settings::GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(Settings::FindString("Coin"), "100");
  EXPECT_EQ(Settings::FindInt("Coin"), std::nullopt);
  EXPECT_EQ(Settings::FindString("absent"), std::nullopt);
  Settings::SetInt("Coin", 3);                        // a write of another kind replaces the entry
  EXPECT_EQ(Settings::KindOf("Coin"), SettingKind::Int);
  EXPECT_EQ(Settings::GetString("Coin", "d"), "d");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllLastAcrossARestart) {
  Settings::SetInt("a", 1);
  Settings::SetInt("b", 2);
  Settings::SetInt("c", 3);
  Settings::DeleteKey("a");
  Settings::DeleteKey("never-written");
  Restart();
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_EQ(Settings::GetInt("b"), 2);
  Settings::DeleteAll();
  Settings::Save();
  Restart();
  EXPECT_FALSE(Settings::HasKey("b"));
  EXPECT_FALSE(Settings::HasKey("c"));
}

TEST_F(SettingsTest, AWriteSurvivesAKillRightAfterIt) {
  Settings::SetInt("before", 1);
  Settings::Close();  // the child opens its own connection, as a separate run of the game would
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Settings::Open(folder.Path());
    Settings::SetInt("UndoLeft", 42);
    Settings::SetString("UsingBallId", "\"ball_2\"");
    raise(SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  Settings::Open(folder.Path());
  EXPECT_EQ(Settings::GetInt("UndoLeft"), 42);
  EXPECT_EQ(Settings::GetString("UsingBallId"), "\"ball_2\"");
  EXPECT_EQ(Settings::GetInt("before"), 1);
}

struct DamageCase {
  const char* name;
  std::string bytes;
};

class DamagedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettingsTest, IsMovedAsideLoggedAndTheStoreStartsEmpty) {
  Settings::SetInt("UndoLeft", 1);
  Settings::Close();
  fs::remove(folder.Path() / "settings.db-wal");
  fs::remove(folder.Path() / "settings.db-shm");
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << GetParam().bytes;

  eng::LogCapture log;
  Settings::Open(folder.Path());

  EXPECT_TRUE(log.ContainsFragment("is damaged or unreadable"));
  EXPECT_TRUE(log.ContainsFragment("moved aside to"));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  const auto moved = MovedAsideFiles();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), GetParam().bytes);  // nothing of the damaged file is lost

  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 5);
  Settings::SetInt("UndoLeft", 4);
  Restart();
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 4);
}

std::string HeaderThenGarbage() {
  std::string bytes("SQLite format 3\0", 16);
  for (int i = 0; i < 8192; ++i) bytes.push_back(char((i * 131 + 7) & 0xff));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest,
                         ::testing::Values(DamageCase{"Garbage", std::string(4096, '\x5a') + "not a database"},
                                           DamageCase{"ValidHeaderDamagedPages", HeaderThenGarbage()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  Settings::Close();
  const fs::path blocker = folder.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be";

  eng::LogCapture log;
  Settings::Open(blocker / "data");
  EXPECT_TRUE(log.ContainsFragment("kept in memory for this run only"));
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 5);
  Settings::SetInt("UndoLeft", 3);
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 3);
}

TEST_F(SettingsTest, TheFacadeServesManyThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kWrites; ++i) Settings::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  for (auto& thread : threads) thread.join();
  Restart();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(Settings::GetInt("t" + std::to_string(t) + "_49", -1), 49);
}

TEST_F(SettingsTest, OpensInTheDataFolderWhenNoFolderWasChosen) {
  Settings::Close();
  eng::Paths::SetDataDir(folder.Path() / "user-data");
  EXPECT_EQ(Settings::File(), folder.Path() / "user-data" / "settings.db");
  EXPECT_TRUE(fs::exists(folder.Path() / "user-data" / "settings.db"));
  Settings::Close();
  eng::Paths::SetDataDir({});
}

// ---- data and asset folders ----

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PathsTest, DataFolderFollowsOverrideThenEnvironmentThenXdgThenHome) {
  test::TempFolder folder;
  const std::string root = folder.Path().string();
  ScopedEnv home("HOME", (root + "/home").c_str());
  {
    ScopedEnv data("TUBESORT_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "home/.local/share/tubesort");
  }
  {
    ScopedEnv data("TUBESORT_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
    EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "xdg/tubesort");
  }
  ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
  ScopedEnv data("TUBESORT_DATA_DIR", (root + "/env").c_str());
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "env");
  eng::Paths::SetDataDir(folder.Path() / "flag");
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "flag");
  eng::Paths::SetDataDir({});
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "env");
  for (const char* made : {"home/.local/share/tubesort", "xdg/tubesort", "env", "flag"})
    EXPECT_TRUE(fs::is_directory(folder.Path() / made)) << made;
}

TEST(PathsTest, AssetFolderFollowsOverrideThenEnvironment) {
  ScopedEnv assets("TUBESORT_ASSETS", "/some/assets");
  EXPECT_EQ(eng::Paths::AssetDir(), fs::path("/some/assets"));
  eng::Paths::SetAssetDir("/other");
  EXPECT_EQ(eng::Paths::AssetDir(), fs::path("/other"));
  eng::Paths::SetAssetDir({});
  ScopedEnv none("TUBESORT_ASSETS", nullptr);
  EXPECT_FALSE(eng::Paths::AssetDir().empty());
}

}  // namespace
