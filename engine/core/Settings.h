#pragma once
// The settings store: the game's persistent key-value store of integers, floats and strings.
//
// Backed by SQLite (WAL mode) in the data folder, file "settings.db". Every write is committed
// before the call returns, so a crash or a kill right after a write keeps it; Save() also
// checkpoints the log into the main file, which makes earlier writes safe against power loss.
// A file that fails its integrity check is moved aside (renamed with a timestamp suffix),
// logged, and the store starts empty, so every read answers its default. A healthy file that
// cannot be written (the data folder belongs to another user) is read as it is, with a logged
// warning; writes to it then fail, each with a warning, and nothing is changed.
//
// Each key holds one kind of value. Reading a key with the accessor of another kind answers the
// default; KindOf tells which kind a key holds. A native integer or float whose stored value is
// not one within int or float (only a damaged or hand-edited file holds one) answers the default
// with a logged error naming the key.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class SettingKind { None = 0, Int = 1, Float = 2, String = 3 };

// One open store. Not thread-safe by itself: the Settings facade below serialises access.
class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens (or creates) the database file, recovering from a damaged one and reading one that
  // cannot be written. When no file can be used at all the store keeps its values in memory for
  // this run (logged as an error).
  explicit SettingsStore(std::filesystem::path databaseFile);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // The value when the key holds one of that kind, in a single lookup.
  std::optional<int> FindInt(std::string_view key);
  std::optional<std::string> FindString(std::string_view key);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  SettingKind KindOf(std::string_view key);
  // Every key the store holds, in byte order (none when it cannot be read, logged).
  std::vector<std::string> Keys();
  void DeleteKey(std::string_view key);
  void DeleteAll();
  void Save();
  // The writes between the two reach the file as one (see SettingsTransaction). A transaction
  // that cannot start leaves each write to commit by itself (logged).
  void BeginTransaction();
  void CommitTransaction();

  const std::filesystem::path& File() const;
  // False when the store fell back to memory because no file could be used.
  bool IsPersistent() const;
  // True when the file is read but cannot be written.
  bool IsReadOnly() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide store, callable from any thread. The first call opens
// Paths::DataDir()/settings.db unless Open chose another folder.
class Settings {
 public:
  // Opens the store in `folder` (created when missing), closing the one open before.
  static void Open(const std::filesystem::path& folder);
  // Closes the store; the next call reopens it (tests use Close + Open as a restart).
  static void Close();
  static bool IsOpen();
  // The database file in use (opens the store if needed).
  static std::filesystem::path File();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static std::optional<int> FindInt(std::string_view key);
  static std::optional<std::string> FindString(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static SettingKind KindOf(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
  // Nested: only the outermost pair starts and commits (SettingsTransaction holds one).
  static void BeginTransaction();
  static void CommitTransaction();
};

// The writes made while one lives (from any thread) reach the file together when the outermost
// one ends: a process killed before that keeps none of them, one killed after keeps all. For
// values that only make sense together, such as a reward marked handed out and its coins.
class SettingsTransaction {
 public:
  SettingsTransaction() { Settings::BeginTransaction(); }
  ~SettingsTransaction() { Settings::CommitTransaction(); }
  SettingsTransaction(const SettingsTransaction&) = delete;
  SettingsTransaction& operator=(const SettingsTransaction&) = delete;
};

}  // namespace eng
