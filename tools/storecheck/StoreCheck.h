#pragma once
// Checks a player's data folder as a killed game left it: the settings store and the binary
// store are whole, every value the game keeps reads under its encoding (playerdata/StoreLayout.h),
// nothing was moved aside as damaged, and the player's progress adds up: the stored level is not
// below the last level the analytics records say was won, and the coins match the rewards that
// were handed out. Given the figures of the check before (after the kill before), it also tells
// a level or a balance that went backwards, or a binary store that was started afresh.
//
// The folder is only read: the settings store is checked on a copy (opening an SQLite store with
// an unfinished log finishes it), so the game restarts on the files exactly as the kill left them.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nStoreCheck {

// The checks, in report order.
inline constexpr std::array<const char*, 8> kCheckNames = {
    "settings_integrity",    // SQLite's integrity check of settings.db answers "ok"
    "store_integrity",       // the binary store reads whole and keeps its first-open moment
    "values_well_formed",    // every value the game keeps decodes under its encoding, in range
    "level_never_backwards", // the stored level is not below the one of the check before
    "level_not_below_won",   // nor below the last level the analytics records report won
    "coins_never_below_before",  // the balance is not below the one of the check before
    "rewards_counted_once",  // coins and owned prizes match the rewards handed out
    "nothing_moved_aside",   // no "<file>.damaged-<time>" in the folder
};

// What a later check compares against.
struct Figures {
  bool settingsFile = false;  // settings.db exists
  bool storeFile = false;     // the binary store's file exists
  int level = 0;              // the stored level (zero-based: normal levels behind the player)
  int coins = 0;
  int coinRewardsPaid = 0;    // coin reward levels at or below the coin track's paid mark
  std::string firstOpen;      // the binary store's first-open moment, empty when it holds none
};

struct Options {
  std::filesystem::path folder;
  std::optional<Figures> previous;
  // The coins a coin-wheel reward pays when every wheel is answered without an ad and nothing is
  // ever bought, as autoplay plays: the balance is then the balance of the check before (or the
  // starting balance) plus this much per coin reward handed out since. 0: not reckoned.
  int wheelCoins = 0;
};

struct CheckResult {
  std::string name;
  std::vector<std::string> faults;  // none: the check passed
};

struct Report {
  Figures figures;
  std::string settingsState;  // "ok", "missing", or what is wrong
  std::string storeState;     // "loaded", "missing", "damaged: <why>", "unreadable: <why>"
  size_t settingsKeys = 0;
  size_t storeKeys = 0;
  // Settings keys of other parts of the game (services, tracking): their kinds are not listed.
  std::vector<std::string> otherKeys;
  int specialLevel = 0;
  int lastWon = 0;           // the last normal level reported won (1-based), 0 when none
  int coinMark = -1;         // the last level whose coin rewards were handed out, -1 when none
  std::optional<int> coinsExpected;
  std::vector<std::string> movedAside;
  std::vector<CheckResult> checks;  // one per kCheckNames, in that order

  bool Passed() const;
  size_t Failures() const;
};

Report CheckFolder(const Options& options);

// One JSON object: the figures, the states and each check with its faults.
std::string ToJson(const Report& report);
// The figures of a report ToJson wrote; nullopt and the reason for anything else.
std::optional<Figures> ReadFigures(std::string_view json, std::string& error);

}  // namespace nStoreCheck
