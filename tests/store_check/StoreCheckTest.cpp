// The data-folder checker of the kill soak: each fault a kill could leave fails its own check
// and no other, and the folder is only read, its settings still in the log as a kill leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Settings.h"
#include "framework/data/Data.h"
#include "framework/data/Serialize.h"
#include "framework/data/StoreFile.h"
#include "framework/host/App.h"
#include "tests/support/TempFolder.h"
#include "tools/storecheck/StoreCheck.h"

namespace {

namespace fs = std::filesystem;
using nStoreCheck::Figures;

// The text has to survive a round trip: WriteHealthyFolder parses and stores it as binary, and the
// checker must report the same characters, with one fractional digit and the offset.
constexpr const char* kFirstOpen = "2024-03-05T14:07:09.5+00:00";
// What one coin wheel pays. A player starts with 100 coins, so one reward gives 140 and two give
// 180.
constexpr int kWheelCoins = 40;

// One analytics collection request holding one level event, as the game's stand-in writes it.
std::string LevelEventLine(const std::string& name, int level, const std::string& action) {
  // Name and action are pasted in without escaping, so they must not contain quotes or
  // backslashes. The result has no line break, as WriteAnalytics adds one after each request.
  return R"({"client_id":"c","user_id":"c","timestamp_micros":1700000000000000,"user_properties":{},)"
         R"("events":[{"name":")" +
         name + R"(","params":{"level":)" + std::to_string(level) + R"(,"action_name":")" + action + R"("}}]})";
}

// Binary mode keeps the bytes exactly as given on every platform, which matters for the cases that
// cut or replace database files. Earlier content is dropped.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // A sorted map makes two snapshots comparable whatever order the directory is listed in. An
  // added, removed or changed file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// Builds a data folder in a temporary place, lets a test damage it, and runs the checker on it.
// The Write methods replace whole files, Set edits the settings in place, and Check and Failed
// turn the result into a list of check names to compare.
class StoreCheckTest : public ::testing::Test {
 public:  // the cases of a table change the folder through the fixture
  fs::path Folder() const { return folder_.Path(); }
  fs::path SettingsFile() const { return Folder() / eng::SettingsStore::kFileName; }
  fs::path StoreFile() const { return Folder() / Vantor::Data::FileName(0); }

  // A player past level 12 who took its coin wheel (40 coins on the 100 a player starts with),
  // as the game leaves the folder when it quits.
  void WriteHealthyFolder() {
    {
      // The inner scope closes the settings store before anything else happens, so a case can cut,
      // overwrite or remove the file with no open handle on it.
      eng::SettingsStore settings(SettingsFile());
      SetPlayer(settings);
    }
    WriteStore(Vantor::Serialize::ToBinary(*eng::DateTime::ParseIso(kFirstOpen)));
    WriteAnalytics({LevelEventLine("level_status", 12, "_start"), LevelEventLine("level_status", 12, "_finish")});
  }
  // Most values are stored as JSON text, which is why strings and dates carry their own quotes
  // inside the literal. UndoLeft is a native integer, and the checker tells the two forms apart.
  static void SetPlayer(eng::SettingsStore& settings) {
    settings.SetString("Coin", "140");
    settings.SetString("PlayingLevel", "12");
    settings.SetString("PlayingLevelSpecial", "2");
    settings.SetString("UnlockProgressPaid_Coin", "12");
    settings.SetString("IsUnlockItem_ball_classic", "true");
    settings.SetString("UsingBallId", "\"ball_classic\"");
    settings.SetString("DailyChallengeThisMonth", "\"2024-03-01T00:00:00\"");
    settings.SetInt("UndoLeft", 5);
    settings.SetString("platform_install_id", "0123abcd");  // another part's key: not judged
  }
  // Takes encoded bytes rather than a date, so that a case can put a value of another type under
  // the first-open key while the store file itself stays well formed.
  void WriteStore(const std::vector<uint8_t>& firstOpenBytes) {
    Vantor::detail::StoreMap map;
    map[Vantor::App::kFirstOpenKey] = firstOpenBytes;
    ASSERT_TRUE(Vantor::detail::WriteFileAtomically(StoreFile(), Vantor::detail::EncodeStore(map)).ok);
  }
  // Replaces the file, so a case that wants the healthy reports as well must pass them again.
  void WriteAnalytics(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(Folder() / "analytics.jsonl", text);
  }
  // The store is opened for this one change and closed on return, before the checker reads the
  // file.
  void Set(const std::function<void(eng::SettingsStore&)>& change) {
    eng::SettingsStore settings(SettingsFile());
    change(settings);
  }

  // Without previous figures there is no earlier check to compare with, so the folder is judged by
  // its own content.
  nStoreCheck::Report Check(std::optional<Figures> previous = std::nullopt, int wheelCoins = kWheelCoins) {
    nStoreCheck::Options options;
    options.folder = Folder();
    options.previous = std::move(previous);
    options.wheelCoins = wheelCoins;
    return nStoreCheck::CheckFolder(options);
  }

  // The figures of the healthy folder, as the check before would have found them.
  static Figures HealthyFigures() {
    // These must agree with SetPlayer and kFirstOpen: level 12, and 100 + 40 = 140 coins with one
    // reward paid. A change to the healthy player has to be made here too.
    Figures figures;
    figures.settingsFile = true;
    figures.storeFile = true;
    figures.level = 12;
    figures.coins = 140;
    figures.coinRewardsPaid = 1;
    figures.firstOpen = kFirstOpen;
    return figures;
  }

  // Keeps the order of the report's checks, and the result is compared as a list, so a case
  // expecting several failures would have to name them in that order.
  static std::vector<std::string> Failed(const nStoreCheck::Report& report) {
    std::vector<std::string> failed;
    for (const auto& check : report.checks)
      if (!check.faults.empty()) failed.push_back(check.name);
    return failed;
  }

  test::TempFolder folder_;
};

TEST_F(StoreCheckTest, EachFaultAKillCouldLeaveFailsItsOwnCheck) {
  using Change = std::function<void(StoreCheckTest&)>;
  // The failed list must match exactly: a check that fails in addition to the expected one breaks
  // the case, and an empty list means the folder passes.
  struct Case {
    const char* what;
    Change change;
    std::optional<Figures> previous;
    int wheelCoins;
    std::vector<std::string> failed;
  };
  // Starts from the healthy figures and alters a copy, so the one changed figure is the sole
  // difference from the folder on disk.
  auto previous = [](const std::function<void(Figures&)>& change) {
    Figures figures = HealthyFigures();
    change(figures);
    return std::optional<Figures>(figures);
  };
  // Returns a change that writes one setting as text, even where the game stores a native integer;
  // the UndoLeft case relies on that. The pointers are kept, not the characters, so pass string
  // literals.
  auto setting = [](const char* key, const char* text) {
    return [key, text](StoreCheckTest& t) { t.Set([&](eng::SettingsStore& s) { s.SetString(key, text); }); };
  };
  // The reward cases follow from the healthy player's single paid reward: 100 coins means it was
  // never added, and 180 means it was added twice. The case with fewer coins compares 140 with an
  // earlier 150 and sets the wheel to 0, expecting the coin comparison alone to fail.
  const Case cases[] = {
      {"a healthy folder", [](StoreCheckTest&) {}, std::nullopt, kWheelCoins, {}},
      {"the same folder checked again", [](StoreCheckTest&) {}, HealthyFigures(), kWheelCoins, {}},
      {"a coin reward handed out since the check before",
       [](StoreCheckTest& t) {
         // The paid marker and the balance move together: one more reward since the earlier check
         // takes 140 to 180 coins, so neither the coin nor the reward check may object.
         t.Set([](eng::SettingsStore& s) {
           s.SetString("UnlockProgressPaid_Coin", "20");
           s.SetString("Coin", "180");
           s.SetString("PlayingLevel", "20");
         });
       },
       HealthyFigures(), kWheelCoins, {}},
      {"a settings file of other bytes",
       [](StoreCheckTest& t) { WriteFile(t.SettingsFile(), std::string(8192, 'x')); }, std::nullopt, kWheelCoins,
       {"settings_integrity"}},
      {"a settings file cut short",
       [](StoreCheckTest& t) {
         // The file must be longer than 1000 bytes; for a shorter one the unsigned subtraction
         // wraps, substr returns everything and nothing is cut.
         const std::string bytes = ReadFile(t.SettingsFile());
         WriteFile(t.SettingsFile(), bytes.substr(0, bytes.size() - 1000));
       },
       std::nullopt, kWheelCoins, {"settings_integrity"}},
      {"the settings file gone", [](StoreCheckTest& t) { fs::remove(t.SettingsFile()); }, HealthyFigures(),
       kWheelCoins, {"settings_integrity"}},
      {"a binary store cut short",
       [](StoreCheckTest& t) { WriteFile(t.StoreFile(), ReadFile(t.StoreFile()).substr(0, 20)); }, std::nullopt,
       kWheelCoins, {"store_integrity"}},
      {"a binary store started afresh", [](StoreCheckTest&) {},
       previous([](Figures& f) { f.firstOpen = "2020-01-01T00:00:00.0000000+00:00"; }), kWheelCoins,
       {"store_integrity"}},
      {"a counter holding a boolean", setting("RateSessionCount", "true"), std::nullopt, kWheelCoins,
       {"values_well_formed"}},
      {"a level below its range", setting("PlayingLevelSpecial", "-1"), std::nullopt, kWheelCoins,
       {"values_well_formed"}},
      {"a cut JSON text", setting("UsingBallId", "\"ball_cl"), std::nullopt, kWheelCoins, {"values_well_formed"}},
      {"a date that is no date", setting("DailyChallengeThisMonth", "\"March\""), std::nullopt, kWheelCoins,
       {"values_well_formed"}},
      {"a native integer stored as text", setting("UndoLeft", "5"), std::nullopt, kWheelCoins, {"values_well_formed"}},
      {"a first-open moment that is no moment",
       [](StoreCheckTest& t) { t.WriteStore(Vantor::Serialize::ToBinary(std::string("yesterday"))); }, std::nullopt,
       kWheelCoins, {"values_well_formed"}},
      {"a level lower than at the check before", [](StoreCheckTest&) {}, previous([](Figures& f) { f.level = 13; }),
       kWheelCoins, {"level_never_backwards"}},
      {"a won level not stored",
       [](StoreCheckTest& t) {
         // The stored level stays 12 while a win of level 13 is reported. The win of level 12
         // alone is fine, since a stored level equal to the won one passes.
         t.WriteAnalytics(
             {LevelEventLine("level_status", 12, "_finish"), LevelEventLine("level_status", 13, "_finish")});
       },
       std::nullopt, kWheelCoins, {"level_not_below_won"}},
      {"a won level reported only in the older analytics file",
       [](StoreCheckTest& t) {
         // The newer file still reports level 12 at most, so this case fails its check only if the
         // checker reads the older file too.
         WriteFile(t.Folder() / "analytics.jsonl.1", LevelEventLine("level_status", 14, "_finish") + "\n");
       },
       std::nullopt, kWheelCoins, {"level_not_below_won"}},
      {"a special level's report (it names the normal level it follows)",
       [](StoreCheckTest& t) { t.WriteAnalytics({LevelEventLine("level_special", 15, "_finish")}); }, std::nullopt,
       kWheelCoins, {}},
      {"fewer coins than at the check before", [](StoreCheckTest&) {}, previous([](Figures& f) { f.coins = 150; }), 0,
       {"coins_never_below_before"}},
      {"a reward marked handed out and never paid", setting("Coin", "100"), std::nullopt, kWheelCoins,
       {"rewards_counted_once"}},
      {"a reward counted twice", setting("Coin", "180"), std::nullopt, kWheelCoins, {"rewards_counted_once"}},
      {"a reward paid again since the check before", setting("Coin", "180"), HealthyFigures(), kWheelCoins,
       {"rewards_counted_once"}},
      {"a file moved aside as damaged",
       [](StoreCheckTest& t) { WriteFile(t.Folder() / "masterdata_0.fo.damaged-20240305-140709", "x"); }, std::nullopt,
       kWheelCoins, {"nothing_moved_aside"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the folder keeps cases independent: a leftover analytics.jsonl.1 or moved-aside
    // file would otherwise fail the cases after it.
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    WriteHealthyFolder();
    // The change comes after the healthy folder is written, as writing it afterwards would undo
    // most of the damage.
    c.change(*this);
    const nStoreCheck::Report report = Check(c.previous, c.wheelCoins);
    EXPECT_EQ(Failed(report), c.failed) << nStoreCheck::ToJson(report);
    EXPECT_EQ(report.Passed(), c.failed.empty());
  }
}

TEST_F(StoreCheckTest, ReadsTheSettingsStillInTheLogAndLeavesTheFolderAsItFoundIt) {
  WriteHealthyFolder();
  // A game still running (or killed) has its latest writes in the log file beside the database.
  eng::SettingsStore running(SettingsFile());
  // The store stays open until the test ends, so the new level is still in the log when the
  // checker runs.
  running.SetString("PlayingLevel", "13");
  // Guards the premise of the test: without a log file, reading level 13 would not show that the
  // checker looks into it.
  ASSERT_TRUE(fs::exists(SettingsFile().string() + "-wal"));
  // Taken after the last write and before the check, so any difference later comes from the
  // checker. The log file is part of the comparison.
  const auto before = Contents(Folder());

  const nStoreCheck::Report report = Check();
  EXPECT_TRUE(report.Passed()) << nStoreCheck::ToJson(report);
  // The value 13 exists only as the latest write; a checker reading the database file without its
  // log would report 12.
  EXPECT_EQ(report.figures.level, 13);
  EXPECT_EQ(report.settingsState, "ok");
  // Keys the checker does not know are listed in the report without failing it.
  EXPECT_EQ(report.otherKeys, (std::vector<std::string>{"platform_install_id"}));
  EXPECT_EQ(Contents(Folder()), before);
}

TEST_F(StoreCheckTest, AFreshFolderPassesAndAReportReadsBackAsTheFiguresOfTheNextCheck) {
  // No earlier figures are given, so absent files are a valid start. With figures that saw a
  // settings file, its absence fails settings_integrity, as in the table above.
  const nStoreCheck::Report fresh = Check();
  EXPECT_TRUE(fresh.Passed()) << nStoreCheck::ToJson(fresh);
  EXPECT_EQ(fresh.settingsState, "missing");
  EXPECT_EQ(fresh.storeState, "missing");

  WriteHealthyFolder();
  const nStoreCheck::Report report = Check();
  std::string error;
  // The report's JSON is the input of the next check, so what ToJson writes ReadFigures must
  // accept unchanged.
  const auto figures = nStoreCheck::ReadFigures(nStoreCheck::ToJson(report), error);
  ASSERT_TRUE(figures) << error;
  const Figures expected = HealthyFigures();
  // Fields are compared one by one through tie; a figure added to the struct is not covered until
  // it is listed on both sides.
  EXPECT_EQ(std::tie(figures->settingsFile, figures->storeFile, figures->level, figures->coins,
                     figures->coinRewardsPaid, figures->firstOpen),
            std::tie(expected.settingsFile, expected.storeFile, expected.level, expected.coins,
                     expected.coinRewardsPaid, expected.firstOpen));

  // Incomplete figures are refused rather than filled with defaults, and the error gives the path
  // of the absent field. Cut JSON is refused too.
  EXPECT_FALSE(nStoreCheck::ReadFigures(R"({"figures":{"level":3}})", error));
  EXPECT_EQ(error, "figures.settings_file: missing");
  EXPECT_FALSE(nStoreCheck::ReadFigures("{", error));
}

}  // namespace
