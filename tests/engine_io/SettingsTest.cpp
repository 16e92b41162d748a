/*
 * Exercises a key-value settings store kept in an SQLite file, mostly through the static Settings
 * facade. The facade is shared by the whole process, so the fixture opens it on a temporary
 * folder, and tests that fork or replace the file close it first. Durability is checked by killing
 * a child process and reading the file again in the parent. Other tests plant damaged, read-only
 * or impossible files and look at both the values and the log. The last part checks how the data
 * and asset folders follow overrides, environment variables and the program's identity.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/PermissionsBindRoot.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::SettingKind;
using eng::Settings;

// The folder is a member, so it is destroyed after TearDown has closed the database inside it.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Open(folder.Path()); }
  void TearDown() override { Settings::Close(); }

  // Reopening makes later reads come from the file and not from anything the old connection still
  // held.
  void Restart() {
    Settings::Close();
    Settings::Open(folder.Path());
  }

  fs::path DatabaseFile() const { return folder.Path() / eng::SettingsStore::kFileName; }

  std::vector<fs::path> MovedAsideFiles() const {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      // Calling rfind with position 0 tests for a prefix. The "-wal" and "-shm" companions are
      // left out so that one damaged database counts once.
      if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  test::TempFolder folder;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsTest, ValuesOfEveryKindSurviveARestart) {
  Settings::SetInt("UndoLeft", -7);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("Coin", "100");
  // The length of 17 keeps the text behind the embedded nul; without it the string would end after
  // 12 characters.
  Settings::SetString("name", std::string("quote \" nul \0 end", 17));
  Settings::SetString("empty", "");
  Restart();

  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), -7);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume", 1.0f), 0.25f);
  EXPECT_EQ(Settings::GetString("Coin", "x"), "100");
  EXPECT_EQ(Settings::GetString("name"), std::string("quote \" nul \0 end", 17));
  // An empty string is a stored value, so the default "x" must not replace it.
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

// A row written the way the store never writes one, as a hand edit or damage leaves it: the
// value is given as SQL (an integer, a real, text, a blob or NULL).
void WriteRawRow(const fs::path& database, const std::string& key, SettingKind kind, const std::string& valueSql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  const std::string sql = "INSERT OR REPLACE INTO settings (key, kind, value) VALUES ('" + key + "', " +
                          std::to_string(int(kind)) + ", " + valueSql + ")";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(SettingsTest, ANativeNumberThatIsNotOneOfItsKindAnswersTheDefaultWithAnError) {
  // The stored type is judged as well as the value: the text '12' is refused for an int, while the
  // integer 3 is accepted for a float. The int limits are tried on both sides, so 2147483647
  // passes and 2147483648 fails. The value -1e39 fits a double but not a float, whose limit is
  // about 3.4e38.
  const struct {
    SettingKind kind;
    std::string valueSql;
    std::string fault;  // empty: the value reads as it is
  } cases[] = {
      {SettingKind::Int, "'abc'", "holds no integer"},
      {SettingKind::Int, "'12'", "holds no integer"},
      {SettingKind::Int, "2.5", "holds no integer"},
      {SettingKind::Int, "x'0102'", "holds no integer"},
      {SettingKind::Int, "NULL", "holds no integer"},
      {SettingKind::Int, "2147483648", "holds an integer beyond int"},
      {SettingKind::Int, "-2147483649", "holds an integer beyond int"},
      {SettingKind::Int, "2147483647", ""},
      {SettingKind::Int, "-2147483648", ""},
      {SettingKind::Float, "'0.5'", "holds no number"},
      {SettingKind::Float, "NULL", "holds no number"},
      {SettingKind::Float, "1e300", "holds a number beyond float"},
      {SettingKind::Float, "-1e39", "holds a number beyond float"},
      {SettingKind::Float, "3", ""},
      {SettingKind::Float, "0.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.valueSql);
    // The row changes behind the facade's back, so the reads below must reach the file and not a
    // remembered value.
    WriteRawRow(DatabaseFile(), "value", c.kind, c.valueSql);
    eng::LogCapture log;
    if (c.kind == SettingKind::Int) {
      const std::optional<int> read = Settings::FindInt("value");
      // FindInt and GetInt must agree: where the first finds nothing, the second returns the
      // default 7.
      EXPECT_EQ(Settings::GetInt("value", 7), read.value_or(7));
      EXPECT_EQ(read, c.fault.empty() ? std::optional<int>(std::stoi(c.valueSql)) : std::nullopt);
    } else {
      const float read = Settings::GetFloat("value", 7.0f);
      EXPECT_FLOAT_EQ(read, c.fault.empty() ? std::stof(c.valueSql) : 7.0f);
    }
    if (c.fault.empty())
      EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0u);
    else
      EXPECT_TRUE(log.Contains("Setting \"value\" " + c.fault + ": using the default"));
    EXPECT_EQ(Settings::KindOf("value"), c.kind) << "the row is left for a look";
  }
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllLastAcrossARestart) {
  Settings::SetInt("a", 1);
  Settings::SetInt("b", 2);
  Settings::SetInt("c", 3);
  Settings::DeleteKey("a");
  // Deleting a key that does not exist must leave the other entries alone.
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
  // SIGKILL lets no destructor, exit handler or Close run in the child, so whatever the parent
  // reads later was already handed to the file when each setter returned. Should the signal fail,
  // _exit ends the child without running the rest of the test a second time.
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
  // This tells the intended kill from a crash, which would also count as ended by a signal.
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  Settings::Open(folder.Path());
  EXPECT_EQ(Settings::GetInt("UndoLeft"), 42);
  EXPECT_EQ(Settings::GetString("UsingBallId"), "\"ball_2\"");
  EXPECT_EQ(Settings::GetInt("before"), 1);
}

// Where the child process is killed: after the writes, after the inner of two nested
// transactions ended, or after the outer one ended.
enum class KilledAfter { Writes, InnerEnd, OuterEnd };

struct TransactionCase {
  const char* name;
  KilledAfter killedAfter;
  bool writesKept;
};

class SettingsTransactionTest : public SettingsTest, public ::testing::WithParamInterface<TransactionCase> {};

// Coin starts at 100, and the child writes 140 inside two nested transactions. Killed after the
// writes or after the inner end, it must leave 100 and no "UnlockProgressPaid_Coin" key. Once the
// outer transaction has ended, both writes must be there.
TEST_P(SettingsTransactionTest, AKillKeepsEveryWriteOfATransactionOrNone) {
  Settings::SetString("Coin", "100");
  Settings::Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Settings::Open(folder.Path());
    // The optional lets the outer transaction end at a chosen point through reset, while the inner
    // one ends with its block.
    std::optional<eng::SettingsTransaction> outer(std::in_place);
    {
      eng::SettingsTransaction inner;
      Settings::SetString("UnlockProgressPaid_Coin", "12");
      Settings::SetString("Coin", "140");
      Settings::DeleteKey("absent");
      // Inside the transaction the writes read back at once.
      if (Settings::GetString("Coin") != "140") _exit(4);
      if (GetParam().killedAfter == KilledAfter::Writes) raise(SIGKILL);
    }
    if (GetParam().killedAfter == KilledAfter::InnerEnd) raise(SIGKILL);
    outer.reset();
    raise(SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child cannot report a failed check to the parent's test run, so it uses its exit status: 4
  // means the read inside the transaction gave the wrong value.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);

  Settings::Open(folder.Path());
  EXPECT_EQ(Settings::GetString("Coin"), GetParam().writesKept ? "140" : "100");
  EXPECT_EQ(Settings::HasKey("UnlockProgressPaid_Coin"), GetParam().writesKept);
  // The store takes single writes again afterwards.
  Settings::SetInt("after", 1);
  Restart();
  EXPECT_EQ(Settings::GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, SettingsTransactionTest,
                         ::testing::Values(TransactionCase{"Writes", KilledAfter::Writes, false},
                                           TransactionCase{"InnerEnd", KilledAfter::InnerEnd, false},
                                           TransactionCase{"OuterEnd", KilledAfter::OuterEnd, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, KeysListsEveryStoredKeyInOrder) {
  // This store is separate from the facade's and has its own file in the same folder.
  eng::SettingsStore store(folder.Path() / "other.db");
  EXPECT_TRUE(store.Keys().empty());
  store.SetString("b", "1");
  store.SetInt("a", 2);
  store.SetFloat("c", 3);
  store.DeleteKey("c");
  // The key "b" was written before "a", so the expected order is by key and not by time of
  // writing.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
}

struct DamageCase {
  const char* name;
  std::string bytes;
};

class DamagedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettingsTest, IsMovedAsideLoggedAndTheStoreStartsEmpty) {
  Settings::SetInt("UndoLeft", 1);
  Settings::Close();
  // Leftover log files could let SQLite bring back old pages over the planted bytes. Removing a
  // file that is not there is no error, so it does not matter whether Close left them.
  fs::remove(folder.Path() / "settings.db-wal");
  fs::remove(folder.Path() / "settings.db-shm");
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << GetParam().bytes;

  // The capture has to exist before Open, because opening is what finds the damage and logs it.
  eng::LogCapture log;
  Settings::Open(folder.Path());

  EXPECT_TRUE(log.ContainsFragment("is damaged"));
  EXPECT_TRUE(log.ContainsFragment("moved aside to"));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  const auto moved = MovedAsideFiles();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), GetParam().bytes);  // nothing of the damaged file is lost

  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 5);
  // The replacement store must be a real file too: the 4 has to survive a restart, which a store
  // held in memory would not manage.
  Settings::SetInt("UndoLeft", 4);
  Restart();
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 4);
}

// The length of 16 keeps the nul that ends SQLite's file signature, so the file starts like a real
// database and the damage shows only further in. The filler comes from a formula (7, 138, 13 and
// so on) and is the same in each run.
std::string HeaderThenGarbage() {
  std::string bytes("SQLite format 3\0", 16);
  for (int i = 0; i < 8192; ++i) bytes.push_back(char((i * 131 + 7) & 0xff));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest,
                         ::testing::Values(DamageCase{"Garbage", std::string(4096, '\x5a') + "not a database"},
                                           DamageCase{"ValidHeaderDamagedPages", HeaderThenGarbage()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a file can be made in `folder` by this thread right now.
bool CanCreateFileIn(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  // Permission bits do not bind root, so a file is really created instead of reading them. The
  // temporary stream closes at the end of this statement, before the probe is removed.
  const bool made = bool(std::ofstream(probe));
  std::error_code ignored;
  fs::remove(probe, ignored);
  return made;
}

struct ReadOnlyCase {
  const char* name;
  bool folderReadOnly;  // the data folder belongs to another user, not only the file
};

class ReadOnlySettingsTest : public SettingsTest, public ::testing::WithParamInterface<ReadOnlyCase> {
 protected:
  // This runs after a skip or a failure as well. Without write permission on the folder, an
  // ordinary user could not delete the files in it.
  void TearDown() override {
    Settings::Close();
    fs::permissions(folder.Path(), fs::perms::owner_all);
    fs::permissions(DatabaseFile(), fs::perms::owner_read | fs::perms::owner_write);
  }
};

TEST_P(ReadOnlySettingsTest, IsReadWithAWarningAndWritesFailWithout) {
  Settings::SetInt("PlayingLevel", 41);
  Settings::SetString("UsingBallId", "\"ball_2\"");
  Settings::Close();
  // The values are written and the store closed while the file is still writable; the write
  // permission goes afterwards.
  fs::permissions(DatabaseFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (GetParam().folderReadOnly)
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  PermissionsBindRoot bind;
  // The probe comes after `bind`, so it runs under the same conditions as the Open below. A folder
  // that still accepts new files would not be the case this parameter describes.
  if (GetParam().folderReadOnly && CanCreateFileIn(folder.Path()))
    GTEST_SKIP() << "this process may write into any folder (root that cannot give up its override)";

  eng::LogCapture log;
  Settings::Open(folder.Path());
  EXPECT_EQ(Settings::GetInt("PlayingLevel"), 41) << "the player's progress is shown";
  EXPECT_EQ(Settings::GetString("UsingBallId"), "\"ball_2\"");
  EXPECT_TRUE(log.ContainsFragment("cannot be written")) << "a warning says why changes are not kept";
  EXPECT_FALSE(log.ContainsFragment("damaged"));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0u);
  EXPECT_TRUE(MovedAsideFiles().empty()) << "a healthy store is never moved aside";

  // Clearing drops the warning from Open, so the two expected below must come from the failed
  // write and the failed delete.
  log.Clear();
  Settings::SetInt("PlayingLevel", 42);
  Settings::DeleteKey("UsingBallId");
  Settings::Save();
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0u);
  EXPECT_GE(log.CountLevel(eng::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.ContainsFragment("Cannot write setting \"PlayingLevel\""));
  // A refused write must not show up in reads either: the value stays 41 and not 42.
  EXPECT_EQ(Settings::GetInt("PlayingLevel"), 41);
  EXPECT_TRUE(Settings::HasKey("UsingBallId"));
}

INSTANTIATE_TEST_SUITE_P(Stores, ReadOnlySettingsTest,
                         ::testing::Values(ReadOnlyCase{"File", false}, ReadOnlyCase{"FileAndFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  Settings::Close();
  const fs::path blocker = folder.Path() / "not-a-folder";
  // A regular file stands where the parent folder would be, so "data" cannot be created below it,
  // whatever rights the process has.
  std::ofstream(blocker) << "a file where the data folder should be";

  eng::LogCapture log;
  Settings::Open(blocker / "data");
  EXPECT_TRUE(log.ContainsFragment("kept in memory for this run only"));
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 5);
  // The fallback still takes writes and reads them back for as long as it is open.
  Settings::SetInt("UndoLeft", 3);
  EXPECT_EQ(Settings::GetInt("UndoLeft", 5), 3);
}

TEST_F(SettingsTest, TheFacadeServesManyThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // Each thread writes keys of its own, such as "t2_49", so the result does not depend on how
      // the threads interleave.
      for (int i = 0; i < kWrites; ++i) Settings::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  for (auto& thread : threads) thread.join();
  Restart();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(Settings::GetInt("t" + std::to_string(t) + "_49", -1), 49);
}

TEST_F(SettingsTest, OpensInTheDataFolderWhenNoFolderWasChosen) {
  Settings::Close();
  eng::Paths::SetDataDir(folder.Path() / "user-data");
  // There is no Open call before this one, so asking for the path has to open the store in the
  // data folder set just above.
  EXPECT_EQ(Settings::File(), folder.Path() / "user-data" / "settings.db");
  EXPECT_TRUE(fs::exists(folder.Path() / "user-data" / "settings.db"));
  Settings::Close();
  // The override belongs to the process and outranks the environment, so leaving it set would
  // upset the folder tests below.
  eng::Paths::SetDataDir({});
}

// ---- data and asset folders ----

using ScopedEnv = test::ScopedEnvironment;

// Runs one test under another program identity and restores the one before.
class ScopedIdentity {
 public:
  // The initializer list copies the old identity before the body replaces it; the destructor puts
  // that copy back.
  explicit ScopedIdentity(eng::AppIdentity identity) : saved_(eng::AppIdentity::Current()) {
    eng::AppIdentity::Set(std::move(identity));
  }
  ~ScopedIdentity() { eng::AppIdentity::Set(saved_); }

 private:
  eng::AppIdentity saved_;
};

class PathsTest : public ::testing::TestWithParam<eng::AppIdentity> {};

TEST_P(PathsTest, DataFolderFollowsOverrideThenEnvironmentThenXdgThenHome) {
  ScopedIdentity identity(GetParam());
  const eng::AppIdentity& app = GetParam();
  const std::string dataVariable = app.envPrefix + "_DATA_DIR";
  test::TempFolder folder;
  const std::string root = folder.Path().string();
  // HOME points into the temporary folder, so the default location does not touch the real user's
  // data.
  ScopedEnv home("HOME", (root + "/home").c_str());
  {
    ScopedEnv data(dataVariable, nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "home/.local/share" / app.dataFolderName);
  }
  {
    ScopedEnv data(dataVariable, nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
    EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "xdg" / app.dataFolderName);
  }
  // From here on XDG_DATA_HOME and the program's own variable are both set, which shows that the
  // latter wins.
  ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
  ScopedEnv data(dataVariable, (root + "/env").c_str());
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "env");
  eng::Paths::SetDataDir(folder.Path() / "flag");
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "flag");
  // An empty path clears the override, and the environment decides again.
  eng::Paths::SetDataDir({});
  EXPECT_EQ(eng::Paths::DataDir(), folder.Path() / "env");
  // Asking for the data folder must also create it, so all four locations exist by now.
  for (const fs::path made : {"home/.local/share/" + app.dataFolderName, "xdg/" + app.dataFolderName,
                              std::string("env"), std::string("flag")})
    EXPECT_TRUE(fs::is_directory(folder.Path() / made)) << made;
}

TEST_P(PathsTest, AssetFolderFollowsOverrideThenEnvironment) {
  ScopedIdentity identity(GetParam());
  const std::string assetVariable = GetParam().envPrefix + "_ASSETS";
  ScopedEnv assets(assetVariable, "/some/assets");
  EXPECT_EQ(eng::Paths::AssetDir(), fs::path("/some/assets"));
  eng::Paths::SetAssetDir("/other");
  EXPECT_EQ(eng::Paths::AssetDir(), fs::path("/other"));
  eng::Paths::SetAssetDir({});
  // This second guard is destroyed before `assets`, so the first one has the last word on the
  // variable.
  ScopedEnv none(assetVariable, nullptr);
  // The fallback depends on where the program runs, so the test asks just for some path.
  EXPECT_FALSE(eng::Paths::AssetDir().empty());
}

// The prefix doubles as the test name, so it must be unique and hold characters that gtest
// accepts; the default identity gives "GAME".
INSTANTIATE_TEST_SUITE_P(Identities, PathsTest,
                         ::testing::Values(eng::AppIdentity{}, eng::AppIdentity{"sorter", "Sorter", "SORTER", "sorter-data"}),
                         [](const auto& info) { return info.param.envPrefix; });

TEST(AppIdentityTest, NeutralUntilSetAndEmptyFieldsKeepTheDefault) {
  // This holds only while no earlier test leaves an identity behind, which is why the others use
  // ScopedIdentity.
  const eng::AppIdentity neutral = eng::AppIdentity::Current();
  EXPECT_EQ(neutral.title, "Game");
  EXPECT_EQ(neutral.EnvName("HEADLESS"), "GAME_HEADLESS");
  // The empty title and data folder name fall back to "Game" and "game", while the given prefix is
  // used.
  ScopedIdentity identity({"sorter", "", "SORTER", ""});
  EXPECT_EQ(eng::AppIdentity::Current().EnvName("HEADLESS"), "SORTER_HEADLESS");
  EXPECT_EQ(eng::AppIdentity::Current().title, "Game");
  EXPECT_EQ(eng::AppIdentity::Current().dataFolderName, "game");
}

}  // namespace
