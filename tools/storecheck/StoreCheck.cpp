/*
 * Turns one data folder into a Report. CheckFolder runs the settings, binary store, progress and
 * moved-aside checks in that order; each writes what it read into the shared Report and what is
 * wrong into the shared Faults. The order matters, because CheckProgress works on the level, coins
 * and paid count that CheckSettings left in the report. At the end Faults becomes the list of
 * results from which Passed and Failures are reckoned. ToJson and ReadFigures link one run to the
 * next: the figures one run prints come back as Options::previous, so their field names must
 * agree.
 */
#include "tools/storecheck/StoreCheck.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "framework/data/Data.h"
#include "framework/data/Serialize.h"
#include "framework/data/StoreFile.h"
#include "framework/host/App.h"
#include "playerdata/PrefsCodec.h"
#include "playerdata/StoreLayout.h"
#include "playerdata/UnlockProgress.h"
#include "tools/analytics/AnalyticsCheck.h"

namespace nStoreCheck {
namespace {

namespace fs = std::filesystem;
namespace layout = nController::StoreLayout;
namespace prefs = lib::tarn::PersistentDataObject;

constexpr const char* kDamagedMark = ".damaged-";
// The records being written now; LastLevelWon also reads the same name with ".1" added.
constexpr const char* kAnalyticsFile = "analytics.jsonl";

// Gathers the faults of each check by name.
class Faults {
 public:
  // The name must be one of kCheckNames: Results looks up only those, so a fault filed under
  // another name would never reach the report.
  void Add(std::string_view check, std::string fault) { byCheck_[std::string(check)].push_back(std::move(fault)); }
  // Walks kCheckNames rather than the map, which keeps the report order and gives a check without
  // faults an empty list. A check that did not run is therefore listed just like one that found
  // nothing.
  std::vector<CheckResult> Results() const {
    std::vector<CheckResult> results;
    for (const char* name : kCheckNames) {
      auto found = byCheck_.find(name);
      results.push_back({name, found == byCheck_.end() ? std::vector<std::string>{} : found->second});
    }
    return results;
  }

 private:
  // std::less<> lets Results look up a plain character string without building a std::string
  // first.
  std::map<std::string, std::vector<std::string>, std::less<>> byCheck_;
};

// ---------------------------------------------------------------- the settings store

// How a key of the layout is stored.
enum class Encoding { JsonInt, JsonBool, JsonString, JsonDateTime, NativeInt };

// What ValueFault needs to judge one stored value. The encodings other than the two integer ones
// leave the range at its default, and it is not looked at for them.
struct KeyRule {
  Encoding encoding;
  prefs::PrefsRange<int> range;  // counters only
};

// Counter and Native take the limits from the layout key itself, so a range changed in StoreLayout
// is followed here without an edit.
KeyRule Counter(const layout::JsonIntKey& key) { return {Encoding::JsonInt, key.range}; }
KeyRule Native(const layout::NativeIntKey& key) { return {Encoding::NativeInt, key.range}; }

// Built once, on the first call. A layout key that is not entered here, and belongs to no family,
// ends up in Report::otherKeys and its value is not checked, so a new key needs a line in this
// table.
const std::map<std::string, KeyRule, std::less<>>& LayoutKeys() {
  static const std::map<std::string, KeyRule, std::less<>> keys = {
      {layout::kCoin.key, Counter(layout::kCoin)},
      {layout::kPlayingLevel.key, Counter(layout::kPlayingLevel)},
      {layout::kPlayingLevelSpecial.key, Counter(layout::kPlayingLevelSpecial)},
      {layout::kSound, {Encoding::JsonBool, {}}},
      {layout::kVibration, {Encoding::JsonBool, {}}},
      {layout::kUsingTubeId, {Encoding::JsonString, {}}},
      {layout::kUsingBallId, {Encoding::JsonString, {}}},
      {layout::kUsingThemeId, {Encoding::JsonString, {}}},
      {layout::kUsingLidId, {Encoding::JsonString, {}}},
      {layout::kDailyChallengeThisMonth, {Encoding::JsonDateTime, {}}},
      {layout::kRateLastDay, {Encoding::JsonDateTime, {}}},
      {layout::kRateSessionCount.key, Counter(layout::kRateSessionCount)},
      {layout::kIsRequestNotification, {Encoding::JsonBool, {}}},
      {layout::kUserLanguage, {Encoding::JsonString, {}}},
      {layout::kFirstTimeLoad, {Encoding::JsonBool, {}}},
      {layout::kForceAdsCount.key, Counter(layout::kForceAdsCount)},
      {layout::kRewardedAdsCount.key, Counter(layout::kRewardedAdsCount)},
      {layout::kSeasonCount.key, Counter(layout::kSeasonCount)},
      {layout::kAddTubeLeft.key, Native(layout::kAddTubeLeft)},
      {layout::kUndoLeft.key, Native(layout::kUndoLeft)},
      {layout::kIsRateGame.key, Native(layout::kIsRateGame)},
      {layout::kLastLevelRateGame.key, Native(layout::kLastLevelRateGame)},
      {layout::kRateGameLevelIncrease.key, Native(layout::kRateGameLevelIncrease)},
  };
  return keys;
}

// The families of keys "<prefix>_<suffix>".
std::optional<KeyRule> FamilyRule(std::string_view key) {
  auto member = [key](std::string_view prefix) {
    // At least one character must follow the underscore: with a prefix of 4 characters, "Item_"
    // has 5 and is refused, while "Item_7" has 6 and is taken. The size test comes first so that
    // key[prefix.size()] stays inside the text.
    return key.size() > prefix.size() + 1 && key.starts_with(prefix) && key[prefix.size()] == '_';
  };
  if (member(layout::kIsUnlockItem)) return KeyRule{Encoding::JsonBool, {}};
  // A paid mark is a level number (see StoredMark), hence the range of levels.
  if (member(layout::kUnlockProgressPaid)) return KeyRule{Encoding::JsonInt, layout::kLevelRange};
  return std::nullopt;
}

// An exact name wins over a family. No rule at all is not a fault: CheckSettings only lists such a
// key.
std::optional<KeyRule> RuleOf(std::string_view key) {
  const auto& keys = LayoutKeys();
  if (auto found = keys.find(key); found != keys.end()) return found->second;
  return FamilyRule(key);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Why a stored counter is out of its range; empty when it is inside.
std::string RangeFault(std::string_view key, int value, const prefs::PrefsRange<int>& range) {
  // Both ends belong to the range: with 0..5, a 5 passes and a 6 is reported.
  if (value >= range.min && value <= range.max) return {};
  return Quoted(key) + " holds " + std::to_string(value) + ", outside " + std::to_string(range.min) + ".." +
         std::to_string(range.max);
}

// Why the stored value of `key` does not read under `rule`; empty when it does.
std::string ValueFault(eng::SettingsStore& store, std::string_view key, const KeyRule& rule) {
  // Native integers are fetched with FindInt; the other encodings are text that PrefsCodec must
  // decode, so they share the path below.
  if (rule.encoding == Encoding::NativeInt) {
    const auto value = store.FindInt(key);
    return value ? RangeFault(key, *value, rule.range) : Quoted(key) + " is not a native integer";
  }
  const auto text = store.FindString(key);
  if (!text) return Quoted(key) + " is not JSON text";
  // Put together before the decoding so that each case only has to add the kind it expected.
  const std::string unreadable = Quoted(key) + " holds " + Quoted(*text) + ", which does not read as ";
  switch (rule.encoding) {
    case Encoding::JsonInt: {
      const auto value = prefs::PrefsCodec<int>::Decode(*text);
      return value ? RangeFault(key, *value, rule.range) : unreadable + "an integer";
    }
    case Encoding::JsonBool: return prefs::PrefsCodec<bool>::Decode(*text) ? "" : unreadable + "a boolean";
    case Encoding::JsonString: return prefs::PrefsCodec<std::string>::Decode(*text) ? "" : unreadable + "a string";
    case Encoding::JsonDateTime:
      return prefs::PrefsCodec<eng::DateTime>::Decode(*text) ? "" : unreadable + "a date and time";
    // Already answered at the top. Naming it, with no default branch, lets a compiler warn when a
    // new Encoding has no case here.
    case Encoding::NativeInt: break;
  }
  return {};
}

// A missing or undecodable counter gives the layout's default, so the progress checks still have a
// number to work with. The range is not tested here: ValueFault has reported a value outside it by
// then, and that value is still used.
int StoredCounter(eng::SettingsStore& store, const layout::JsonIntKey& key) {
  const auto text = store.FindString(key.key);
  const auto value = text ? prefs::PrefsCodec<int>::Decode(*text) : std::nullopt;
  return value ? *value : key.defaultValue;
}

// Rebuilds the family key "<prefix>_<track>" that FamilyRule recognises. The fallback is -1, not
// 0, so that "nothing handed out" stays distinct from a mark at level 0.
int StoredMark(eng::SettingsStore& store, nController::nUnlockProgress::Track track) {
  const std::string key =
      std::string(layout::kUnlockProgressPaid) + "_" + nController::nUnlockProgress::TrackName(track);
  const auto text = store.FindString(key);
  const auto value = text ? prefs::PrefsCodec<int>::Decode(*text) : std::nullopt;
  return value ? *value : -1;
}

int CoinRewardsUpTo(int mark) {
  namespace unlock = nController::nUnlockProgress;
  int count = 0;
  // Counts the reward levels up to and including the mark. If the first were 5 and the step 10, a
  // mark of 24 would cover 5 and 15 and give 2, a mark of 25 would give 3, and a mark of 4 none.
  // The step must be above zero for the loop to end.
  for (int level = unlock::kFirstCoinLevel; level <= mark; level += unlock::kCoinLevelStep) ++count;
  return count;
}

// SQLite's own verdict over the whole file: "ok", or its complaints joined.
std::string IntegrityOf(const fs::path& database) {
  sqlite3* db = nullptr;
  std::string verdict;
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. Write
  // access lets SQLite recover the log, which is why the caller passes the copy and not the
  // player's file.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = std::string("cannot be opened: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands back a handle even when opening fails, and it has to be closed too;
    // closing a null one does nothing.
    sqlite3_close_v2(db);
    return verdict;
  }
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      // A damaged file can answer with several rows: "a" and "b" become "a; b". Only a single row
      // "ok" leaves the verdict equal to "ok".
      verdict += (verdict.empty() ? "" : "; ") + std::string(row ? row : "");
    }
  // Catches both a failed prepare, which skipped the loop, and a step that stopped before the last
  // row. An "ok" already read then becomes "ok; <message>" and no longer passes. The message is
  // fetched before the handle is closed, since it belongs to the handle.
  if (rc != SQLITE_DONE) verdict += (verdict.empty() ? "" : "; ") + std::string(sqlite3_errmsg(db));
  sqlite3_finalize(check);
  sqlite3_close_v2(db);
  return verdict;
}

// A folder of its own for the copy of the settings store, removed when done.
class ScratchFolder {
 public:
  // The process id keeps two checks running at once apart. A folder left by an earlier process
  // with the same id is cleared first, so no old log can join the new copy. Errors are not raised
  // here; a folder that could not be made shows up when CopySettings fails.
  ScratchFolder() {
    std::error_code error;
    path_ = fs::temp_directory_path(error) / ("tubesort-store-check-" + std::to_string(::getpid()));
    fs::remove_all(path_, error);
    fs::create_directories(path_, error);
  }
  // The error_code form is used so that a failed removal does not throw out of a destructor.
  ~ScratchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  // Two objects with the same path would each remove the folder, one of them while the other still
  // uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The database and its log (the shared-memory index is rebuilt from the log).
bool CopySettings(const fs::path& from, const fs::path& to, std::string& error) {
  // The empty suffix is the database itself. The "-wal" file can hold committed changes not yet
  // merged into it, so a copy without it could lack the newest values.
  for (const char* suffix : {"", "-wal"}) {
    const fs::path source = from.string() + suffix;
    std::error_code code;
    // A database that was closed normally often has no log, so a missing file is skipped; the
    // caller has already seen that the database exists.
    if (!fs::exists(source, code)) continue;
    if (!fs::copy_file(source, to.string() + suffix, fs::copy_options::overwrite_existing, code)) {
      error = "cannot copy " + source.string() + ": " + code.message();
      return false;
    }
  }
  return true;
}

// False when the settings could not be read (missing is read: a player who never played).
bool CheckSettings(const Options& options, Report& report, Faults& faults) {
  const fs::path file = options.folder / eng::SettingsStore::kFileName;
  std::error_code error;
  report.figures.settingsFile = fs::exists(file, error);
  if (!report.figures.settingsFile) {
    report.settingsState = "missing";
    report.figures.coins = layout::kCoin.defaultValue;  // what a first start reads
    // A missing file is a fault only when the earlier check saw one. Otherwise the answer is true,
    // and CheckProgress goes on with the starting balance and level 0.
    if (!options.previous || !options.previous->settingsFile) return true;
    faults.Add("settings_integrity", file.string() + " was there at the check before and is gone");
    return false;
  }
  // Declared before the store, so it is destroyed after it: the folder goes only once the store on
  // the copy is gone.
  ScratchFolder scratch;
  const fs::path copy = scratch.Path() / eng::SettingsStore::kFileName;
  std::string copyError;
  if (!CopySettings(file, copy, copyError)) {
    report.settingsState = copyError;
    faults.Add("settings_integrity", copyError);
    return false;
  }
  report.settingsState = IntegrityOf(copy);
  if (report.settingsState != "ok") {
    faults.Add("settings_integrity", file.string() + ": " + report.settingsState);
    return false;
  }
  eng::SettingsStore store(copy);
  const std::vector<std::string> keys = store.Keys();
  report.settingsKeys = keys.size();
  for (const std::string& key : keys) {
    const auto rule = RuleOf(key);
    if (!rule) {
      report.otherKeys.push_back(key);
      continue;
    }
    if (std::string fault = ValueFault(store, key, *rule); !fault.empty()) faults.Add("values_well_formed", fault);
  }
  // Taken after the loop above, so a counter that falls back to its default here has already been
  // reported as unreadable.
  report.figures.level = StoredCounter(store, layout::kPlayingLevel);
  report.specialLevel = StoredCounter(store, layout::kPlayingLevelSpecial);
  report.figures.coins = StoredCounter(store, layout::kCoin);
  report.coinMark = StoredMark(store, nController::nUnlockProgress::Track::Coin);
  report.figures.coinRewardsPaid = CoinRewardsUpTo(report.coinMark);
  return true;
}

// ---------------------------------------------------------------- the binary store

void CheckStore(const Options& options, Report& report, Faults& faults) {
  const fs::path file = options.folder / Vantor::Data::FileName(0);
  const Vantor::detail::LoadResult read = Vantor::detail::ReadStore(file);
  using Kind = Vantor::detail::LoadResult::Kind;
  // A damaged or unreadable file still counts as present, so the next check can tell if it
  // disappears.
  report.figures.storeFile = read.kind != Kind::Missing;
  switch (read.kind) {
    case Kind::Missing:
      report.storeState = "missing";
      if (options.previous && options.previous->storeFile)
        faults.Add("store_integrity", file.string() + " was there at the check before and is gone");
      return;
    case Kind::Damaged:
    case Kind::Unreadable:
      report.storeState = std::string(read.kind == Kind::Damaged ? "damaged: " : "unreadable: ") + read.reason;
      faults.Add("store_integrity", file.string() + " is " + report.storeState);
      return;
    case Kind::Loaded: break;
  }
  report.storeState = "loaded";
  report.storeKeys = read.map.size();
  // A store without this key leaves firstOpen empty, which is not a fault in itself; the
  // comparison below decides.
  if (auto found = read.map.find(Vantor::App::kFirstOpenKey); found != read.map.end()) {
    std::string why;
    if (auto moment = Vantor::Serialize::FromBinary<eng::DateTime>(found->second, &why))
      report.figures.firstOpen = moment->ToIsoString();
    else
      faults.Add("values_well_formed", std::string("store key ") + Quoted(Vantor::App::kFirstOpenKey) +
                                           " does not read as a date and time (" + why + ")");
  }
  // Reached only for a store that loaded. With no earlier moment there is nothing to compare, so a
  // first check cannot fail here.
  const std::string before = options.previous ? options.previous->firstOpen : std::string();
  if (!before.empty() && report.figures.firstOpen != before)
    faults.Add("store_integrity", "the first-open moment was " + before + " and is now " +
                                      (report.figures.firstOpen.empty() ? "gone" : report.figures.firstOpen) +
                                      ": the store started afresh");
}

// ---------------------------------------------------------------- progress

// The highest normal level with a "_finish" in the analytics records (the older file first).
int LastLevelWon(const fs::path& folder) {
  int last = 0;
  for (const fs::path& file : {folder / (std::string(kAnalyticsFile) + ".1"), folder / kAnalyticsFile}) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    for (const auto& event : nAnalyticsCheck::CheckStream(in).levelEvents) {
      if (event.name != "level_status" || event.action != "_finish") continue;
      int level = 0;
      const auto [end, error] = std::from_chars(event.level.data(), event.level.data() + event.level.size(), level);
      // The whole text must be the number: "12" counts, "12a" stops early and is passed over, and
      // so is a number too large for an int.
      if (error == std::errc() && end == event.level.data() + event.level.size()) last = std::max(last, level);
    }
  }
  return last;
}

// Each coin reward handed out since the check before (since the start without one) adds the
// wheel's coins, and nothing else changes the balance.
void CheckCoinLedger(const Options& options, Report& report, Faults& faults) {
  const Figures& now = report.figures;
  const int coinsBefore = options.previous ? options.previous->coins : layout::kCoin.defaultValue;
  const int paidBefore = options.previous ? options.previous->coinRewardsPaid : 0;
  const int paid = now.coinRewardsPaid - paidBefore;
  // With 100 coins and 2 rewards before, 4 rewards now and 50 coins a wheel, paid is 2 and 200
  // coins are expected. It is stored before the comparison, so the report shows it when the
  // balance matches as well.
  report.coinsExpected = coinsBefore + options.wheelCoins * paid;
  if (now.coins == *report.coinsExpected) return;
  const std::string since = options.previous ? "since the check before " : "";
  // The wording follows the sign of the difference alone: 250 coins against 200 reads as counted
  // twice, 150 as never paid.
  const std::string verdict = now.coins > *report.coinsExpected ? "a reward was counted twice"
                                                                 : "a reward was marked handed out but never paid";
  faults.Add("rewards_counted_once", "the balance is " + std::to_string(now.coins) + " where " +
                                         std::to_string(coinsBefore) + " and " + std::to_string(paid) +
                                         " coin reward(s) handed out " + since + "make " +
                                         std::to_string(*report.coinsExpected) + ": " + verdict);
}

void CheckProgress(const Options& options, Report& report, Faults& faults) {
  const Figures& now = report.figures;
  report.lastWon = LastLevelWon(options.folder);
  // The two numbers count differently but compare directly: lastWon starts at 1, and the stored
  // level is the number of levels behind the player. After level 7 is won, a stored 7 passes and a
  // 6 is a fault.
  if (now.level < report.lastWon)
    faults.Add("level_not_below_won", "the stored level is " + std::to_string(now.level) + " and level " +
                                          std::to_string(report.lastWon) + " was reported won");
  if (options.previous && now.level < options.previous->level)
    faults.Add("level_never_backwards", "the stored level went back from " + std::to_string(options.previous->level) +
                                            " to " + std::to_string(now.level));
  if (options.previous && now.coins < options.previous->coins)
    faults.Add("coins_never_below_before", "the balance fell from " + std::to_string(options.previous->coins) + " to " +
                                               std::to_string(now.coins) + " without a purchase");
  // Zero means the balance is not reckoned, and coinsExpected then stays empty.
  if (options.wheelCoins > 0) CheckCoinLedger(options, report, faults);
}

void CheckNothingMovedAside(const Options& options, Report& report, Faults& faults) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(options.folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(kDamagedMark) == std::string::npos) continue;
    report.movedAside.push_back(name);
    faults.Add("nothing_moved_aside", name + " was moved aside as damaged");
  }
  // The file system gives names in no fixed order, so the list is sorted to read the same from run
  // to run.
  std::sort(report.movedAside.begin(), report.movedAside.end());
}

}  // namespace

bool Report::Passed() const { return Failures() == 0; }

// Counts checks, not faults: three faults under one name add 1.
size_t Report::Failures() const {
  size_t failed = 0;
  for (const CheckResult& check : checks) failed += check.faults.empty() ? 0 : 1;
  return failed;
}

Report CheckFolder(const Options& options) {
  Report report;
  Faults faults;
  std::error_code error;
  // Nothing else can be read without a folder, so this one fault is the whole result and the
  // figures keep their initial values.
  if (!fs::is_directory(options.folder, error)) {
    faults.Add("settings_integrity", options.folder.string() + " is not a folder");
    report.checks = faults.Results();
    return report;
  }
  // Progress read from settings that cannot be read would fail every other check as well.
  const bool settingsRead = CheckSettings(options, report, faults);
  // Runs even when the settings failed, since it does not use them; one run can thus report damage
  // in both stores.
  CheckStore(options, report, faults);
  if (settingsRead) CheckProgress(options, report, faults);
  CheckNothingMovedAside(options, report, faults);
  // Must come after the last check, because Results hands out copies and a fault added later would
  // be lost.
  report.checks = faults.Results();
  return report;
}

std::string ToJson(const Report& report) {
  nlohmann::ordered_json out;
  out["passed"] = report.Passed();
  // ReadFigures requires each of these names with the same type; rename one here and there
  // together, or the next run refuses this report.
  out["figures"] = {{"settings_file", report.figures.settingsFile}, {"store_file", report.figures.storeFile},
                    {"level", report.figures.level},                {"coins", report.figures.coins},
                    {"coin_rewards_paid", report.figures.coinRewardsPaid}, {"first_open", report.figures.firstOpen}};
  out["settings"] = {{"state", report.settingsState}, {"keys", report.settingsKeys}, {"other_keys", report.otherKeys}};
  out["store"] = {{"state", report.storeState}, {"keys", report.storeKeys}};
  out["special_level"] = report.specialLevel;
  out["last_won"] = report.lastWon;
  out["coin_mark"] = report.coinMark;
  out["coins_expected"] = report.coinsExpected ? nlohmann::ordered_json(*report.coinsExpected) : nullptr;
  out["moved_aside"] = report.movedAside;
  // Made an object explicitly so that it prints as {} and not null if there are no checks.
  nlohmann::ordered_json checks = nlohmann::ordered_json::object();
  for (const CheckResult& check : report.checks) checks[check.name] = check.faults;
  out["checks"] = checks;
  // An indent of -1 keeps the report on one line. Faults quote stored text and file names as
  // found, and the replace handler puts a substitute character for invalid UTF-8 where dump would
  // otherwise throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Figures> ReadFigures(std::string_view json, std::string& error) {
  const eng::JsonDocument document = eng::ParseJson(json);
  if (!document) {
    error = document.error;
    return std::nullopt;
  }
  // Only the "figures" part is used, so the rest of the report may change without affecting a
  // later check.
  const eng::JsonReader figures = eng::JsonReader(*document.value).Field("figures");
  Figures read;
  if (figures.ExpectObject()) {
    // Every figure is required: a report of another shape is not taken for one with zeros.
    auto take = [](auto value, auto& out) {
      // A field that did not read leaves the default in place; the Ok test below then throws the
      // whole result away.
      if (value) out = *value;
    };
    take(figures.Field("settings_file").Bool(), read.settingsFile);
    take(figures.Field("store_file").Bool(), read.storeFile);
    take(figures.Field("level").Int(), read.level);
    take(figures.Field("coins").Int(), read.coins);
    take(figures.Field("coin_rewards_paid").Int(), read.coinRewardsPaid);
    take(figures.Field("first_open").String(), read.firstOpen);
  }
  // One test after all the fields, in place of one for each.
  if (!figures.Ok()) {
    error = figures.Error();
    return std::nullopt;
  }
  return read;
}

}  // namespace nStoreCheck
