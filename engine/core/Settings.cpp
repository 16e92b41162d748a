#include "engine/core/Settings.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Storage.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTag = "Settings";
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";  // no declared type: SQLite keeps the integer, real or text exactly as bound
constexpr const char* kSelect = "SELECT kind, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How a database file is opened. A file that cannot be written is opened for reading; when its
// folder cannot be written either, SQLite cannot make the shared-memory file a WAL database
// needs and the file is read as immutable (nothing else writes it while the game runs).
enum class Access { ReadWrite, ReadOnly, Immutable };

// A file: URI with the characters that mean something in a URI escaped.
std::string FileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* const kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(unsigned char)c >> 4];
      uri += kHex[(unsigned char)c & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Resets a prepared statement when a call is done with it, so the next call starts clean.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

// Why the value of a native integer or float row is not one (only a damaged or hand-edited file
// holds such a row: the store writes each kind with its own type); null when it is one. A
// number beyond int or float is not one either: no such value is ever written.
const char* NumberFault(sqlite3_stmt* row, SettingKind kind) {
  const int type = sqlite3_column_type(row, 1);
  if (kind == SettingKind::Int) {
    if (type != SQLITE_INTEGER) return "holds no integer";
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    return value < INT_MIN || value > INT_MAX ? "holds an integer beyond int" : nullptr;
  }
  if (kind == SettingKind::Float) {
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return "holds no number";
    return std::fabs(sqlite3_column_double(row, 1)) > FLT_MAX ? "holds a number beyond float" : nullptr;
  }
  return nullptr;
}

}  // namespace

struct SettingsStore::Impl {
  fs::path file;
  sqlite3* db = nullptr;
  bool persistent = false;
  bool readOnly = false;  // the file is read but cannot be written: writes fail with a warning
  bool inTransaction = false;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  explicit Impl(fs::path databaseFile) : file(std::move(databaseFile)) { OpenWithRecovery(); }
  ~Impl() { CloseDatabase(); }

  std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  void CloseDatabase() {
    for (sqlite3_stmt** statement : {&select, &upsert, &remove, &removeAll}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    if (db) sqlite3_close_v2(db);  // an unfinished transaction is rolled back
    db = nullptr;
    inTransaction = false;
  }

  int Execute(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // A damaged file may open fine and only fail on its first page read; quick_check reads them.
  int CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = (verdict && std::string_view(verdict) == "ok") ? SQLITE_OK : SQLITE_CORRUPT;
      }
    }
    sqlite3_finalize(check);
    return rc;
  }

  int PrepareStatements() {
    int rc = SQLITE_OK;
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelect, &select}, {kUpsert, &upsert}, {kDelete, &remove}, {kDeleteAll, &removeAll}};
    for (auto& [sql, target] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return rc;
  }

  int OpenConnection(const std::string& location, Access access) {
    switch (access) {
      case Access::ReadWrite:
        return sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
      case Access::ReadOnly:
      case Access::Immutable:
        return sqlite3_open_v2(FileUri(location, access == Access::ReadOnly ? "mode=ro" : "immutable=1").c_str(), &db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    return SQLITE_MISUSE;
  }

  // Opens `location` and readies it; on failure leaves nothing open and reports the error.
  int OpenAt(const std::string& location, Access access, std::string& error) {
    const bool writable = access == Access::ReadWrite;
    int rc = OpenConnection(location, access);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      if (writable) rc = Execute((std::string("PRAGMA journal_mode=") + Storage::SqliteJournalMode()).c_str());
    }
    // NORMAL in WAL mode: each commit is in the log file before the call returns (survives a
    // killed process); only a power cut can lose commits made since the last checkpoint.
    // With the browser's rollback journal, each commit is followed by a save of the folder.
    if (rc == SQLITE_OK && writable) rc = Execute("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = CheckIntegrity();
    if (rc == SQLITE_OK && writable) rc = Execute(kCreateTable);
    if (rc == SQLITE_OK) rc = PrepareStatements();
    if (rc != SQLITE_OK) {
      error = (rc == SQLITE_CORRUPT && db && sqlite3_errcode(db) == SQLITE_OK) ? "integrity check failed" : LastError();
      CloseDatabase();
    }
    return rc;
  }

  // Renames the database (and its log files) so that nothing in it is lost, then reports the
  // new name; an empty path when the rename failed.
  fs::path MoveAside() {
    const fs::path target = Paths::DamagedFileName(file);
    std::error_code error;
    fs::rename(file, target, error);
    if (error) {
      Log::Error("Cannot move the damaged settings file " + file.string() + " aside: " + error.message(), kTag);
      return {};
    }
    for (const char* side : {"-wal", "-shm"}) {
      const fs::path sideFile = file.string() + side;
      std::error_code ignored;
      if (fs::exists(sideFile, ignored)) fs::rename(sideFile, target.string() + side, ignored);
    }
    return target;
  }

  bool OpenFile() {
    std::string error;
    if (OpenAt(file.string(), Access::ReadWrite, error) == SQLITE_OK) {
      persistent = true;
      readOnly = false;
      return true;
    }
    return false;
  }

  void OpenInMemory() {
    persistent = false;
    readOnly = false;
    std::string error;
    if (OpenAt(":memory:", Access::ReadWrite, error) != SQLITE_OK)
      Log::Error("Cannot open even an in-memory settings store: " + error, kTag);
  }

  void OpenInMemoryAfter(const std::string& error) {
    Log::Error("Cannot open settings file " + file.string() + " (" + error +
                   "); settings are kept in memory for this run only",
               kTag);
    OpenInMemory();
  }

  void BecomeReadOnly(const std::string& reason) {
    persistent = true;
    readOnly = true;
    Log::Warning("Settings file " + file.string() + " cannot be written (" + reason +
                     "); the saved settings are read, but changes are not kept",
                 kTag);
  }

  // A file that cannot be written, read as it is; the result of the last attempt.
  int OpenReadOnly(std::string& error) {
    int rc = SQLITE_CANTOPEN;
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
      rc = OpenAt(file.string(), access, error);
      if (rc == SQLITE_OK || IsDamage(rc)) break;
    }
    return rc;
  }

  void OpenWithRecovery() {
    std::error_code fsError;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), fsError);
    std::string error;
    int rc = OpenAt(file.string(), Access::ReadWrite, error);
    if (rc == SQLITE_OK) {
      persistent = true;
      // SQLite opens a file it may not write for reading without a word.
      if (sqlite3_db_readonly(db, "main") == 1) BecomeReadOnly("the file is read-only");
      return;
    }
    if (IsBusy(rc) || !fs::exists(file, fsError)) return OpenInMemoryAfter(error);
    // Only a file that fails its integrity check is damaged; any other failure to open it for
    // writing (a file or folder of another user) leaves it untouched and reads it if it can.
    if (!IsDamage(rc)) {
      const std::string writeError = error;
      rc = OpenReadOnly(error);
      if (rc == SQLITE_OK) return BecomeReadOnly(writeError);
      if (!IsDamage(rc)) return OpenInMemoryAfter(writeError);
    }
    RecoverFromDamage(error);
  }

  // The file is damaged: keep it under another name and start a fresh, empty one.
  void RecoverFromDamage(const std::string& reason) {
    CloseDatabase();
    const fs::path movedTo = MoveAside();
    if (!movedTo.empty()) {
      Log::Error("Settings file " + file.string() + " is damaged (" + reason + "); moved aside to " +
                     movedTo.string() + "; starting with default settings",
                 kTag);
      if (OpenFile()) return;
    }
    Log::Error("Cannot create a new settings file " + file.string() + "; settings are kept in memory for this run only",
               kTag);
    OpenInMemory();
  }

  // Damage found while running (a read or write failed with a corruption code).
  bool RecoverIfDamaged(int rc) {
    if (!IsDamage(rc) || !persistent) return false;
    RecoverFromDamage(LastError());
    return db != nullptr;
  }

  template <class Extract>
  auto Read(std::string_view key, SettingKind wanted, Extract extract, decltype(extract(nullptr)) fallback) {
    if (!db) return fallback;
    int rc;
    std::string error;
    {
      StatementUse use(select);
      BindKey(select, key);
      rc = sqlite3_step(select);
      if (rc == SQLITE_ROW) {
        const auto kind = SettingKind(sqlite3_column_int(select, 0));
        if (wanted == SettingKind::None) return extract(select);
        if (kind != wanted) return fallback;
        if (const char* fault = NumberFault(select, kind)) {
          Log::Error("Setting " + Quoted(key) + " " + fault + ": using the default", kTag);
          return fallback;
        }
        return extract(select);
      }
      if (rc == SQLITE_DONE) return fallback;
      error = LastError();
    }
    Log::Error("Cannot read setting " + Quoted(key) + ": " + error, kTag);
    RecoverIfDamaged(rc);
    return fallback;
  }

  // Answers whether a change may go ahead; a read-only file refuses it with a warning.
  bool MayChange(std::string_view what) const {
    if (!readOnly) return db != nullptr;
    Log::Warning("Cannot " + std::string(what) + ": settings file " + file.string() +
                     " cannot be written, the change is not kept",
                 kTag);
    return false;
  }

  void Begin() {
    if (!db || readOnly || inTransaction) return;
    Storage::WaitBeforeWrite();
    if (Execute("BEGIN IMMEDIATE") == SQLITE_OK)
      inTransaction = true;
    else
      Log::Error("Cannot start a settings transaction (" + LastError() + "); each write commits by itself", kTag);
  }

  void Commit() {
    if (!db || !inTransaction) return;
    inTransaction = false;
    Storage::WaitBeforeWrite();
    const int rc = Execute("COMMIT");
    if (rc == SQLITE_OK) {
      Storage::NoteWritten();
      return;
    }
    Log::Error("Cannot commit the settings transaction: " + LastError() + "; its writes are not kept", kTag);
    Execute("ROLLBACK");
    RecoverIfDamaged(rc);
  }

  template <class Bind>
  void Write(std::string_view key, SettingKind kind, Bind bindValue) {
    if (!MayChange("write setting " + Quoted(key))) return;
    for (int attempt = 0; attempt < 2 && db; ++attempt) {
      int rc;
      std::string error;
      {
        StatementUse use(upsert);
        BindKey(upsert, key);
        sqlite3_bind_int(upsert, 2, int(kind));
        bindValue(upsert, 3);
        Storage::WaitBeforeWrite();
        rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) error = LastError();
      }
      if (rc == SQLITE_DONE) {
        Storage::NoteWritten();
        return;
      }
      Log::Error("Cannot write setting " + Quoted(key) + ": " + error, kTag);
      if (!RecoverIfDamaged(rc)) return;  // a fresh file takes the write once more
    }
  }

  void RunDelete(sqlite3_stmt* statement, std::string_view key, bool bindKey) {
    if (!MayChange("delete setting " + (bindKey ? Quoted(key) : std::string("(all)")))) return;
    int rc;
    std::string error;
    {
      StatementUse use(statement);
      if (bindKey) BindKey(statement, key);
      Storage::WaitBeforeWrite();
      rc = sqlite3_step(statement);
      if (rc != SQLITE_DONE) error = LastError();
    }
    if (rc == SQLITE_DONE) {
      Storage::NoteWritten();
      return;
    }
    Log::Error("Cannot delete setting " + (bindKey ? Quoted(key) : std::string("(all)")) + ": " + error, kTag);
    RecoverIfDamaged(rc);
  }
};

SettingsStore::SettingsStore(fs::path databaseFile) : impl_(std::make_unique<Impl>(std::move(databaseFile))) {}
SettingsStore::~SettingsStore() = default;

namespace {

int IntColumn(sqlite3_stmt* row) { return int(sqlite3_column_int64(row, 1)); }  // within int (NumberFault)

std::string TextColumn(sqlite3_stmt* row) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 1));
  return text ? std::string(text, size_t(sqlite3_column_bytes(row, 1))) : std::string();
}

}  // namespace

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  return impl_->Read(key, SettingKind::Int, IntColumn, defaultValue);
}

std::optional<int> SettingsStore::FindInt(std::string_view key) {
  return impl_->Read(
      key, SettingKind::Int, [](sqlite3_stmt* row) { return std::optional<int>(IntColumn(row)); }, std::nullopt);
}

std::optional<std::string> SettingsStore::FindString(std::string_view key) {
  return impl_->Read(
      key, SettingKind::String, [](sqlite3_stmt* row) { return std::optional<std::string>(TextColumn(row)); },
      std::nullopt);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
  return impl_->Read(
      key, SettingKind::Float, [](sqlite3_stmt* row) { return float(sqlite3_column_double(row, 1)); }, defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  return impl_->Read(key, SettingKind::String, TextColumn, std::string(defaultValue));
}

void SettingsStore::SetInt(std::string_view key, int value) {
  impl_->Write(key, SettingKind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  impl_->Write(key, SettingKind::Float, [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  impl_->Write(key, SettingKind::String, [value](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), int(value.size()), SQLITE_STATIC);
  });
}

bool SettingsStore::HasKey(std::string_view key) { return KindOf(key) != SettingKind::None; }

SettingKind SettingsStore::KindOf(std::string_view key) {
  return impl_->Read(
      key, SettingKind::None, [](sqlite3_stmt* row) { return SettingKind(sqlite3_column_int(row, 0)); },
      SettingKind::None);
}

std::vector<std::string> SettingsStore::Keys() {
  std::vector<std::string> keys;
  if (!impl_->db) return keys;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(impl_->db, "SELECT key FROM settings ORDER BY key", -1, &statement, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      keys.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(statement, 0)));
    }
  if (rc != SQLITE_DONE) Log::Error("Cannot list the settings: " + impl_->LastError(), kTag);
  sqlite3_finalize(statement);
  return keys;
}

void SettingsStore::DeleteKey(std::string_view key) { impl_->RunDelete(impl_->remove, key, true); }
void SettingsStore::DeleteAll() { impl_->RunDelete(impl_->removeAll, {}, false); }

void SettingsStore::Save() {
  if (!impl_->db || !impl_->persistent || impl_->readOnly) return;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy only means a reader is in the way; the commits are already in the log file.
  if (rc != SQLITE_OK && !IsBusy(rc)) Log::Error("Cannot save settings: " + impl_->LastError(), kTag);
  Storage::NoteWritten();
}

void SettingsStore::BeginTransaction() { impl_->Begin(); }
void SettingsStore::CommitTransaction() { impl_->Commit(); }

const fs::path& SettingsStore::File() const { return impl_->file; }
bool SettingsStore::IsPersistent() const { return impl_->persistent; }
bool SettingsStore::IsReadOnly() const { return impl_->readOnly; }

// ---- the process-wide facade ----

namespace {

struct Facade {
  std::mutex mutex;
  std::unique_ptr<SettingsStore> store;
  int transactionDepth = 0;  // of the open store
};

Facade& TheFacade() {
  static Facade facade;
  return facade;
}

// Runs `action` on the open store (opening the default one first) under the facade's lock.
template <class Action>
auto WithStore(Action action) {
  Facade& facade = TheFacade();
  std::lock_guard lock(facade.mutex);
  if (!facade.store) facade.store = std::make_unique<SettingsStore>(Paths::DataDir() / SettingsStore::kFileName);
  return action(*facade.store);
}

}  // namespace

void Settings::Open(const fs::path& folder) {
  Facade& facade = TheFacade();
  std::lock_guard lock(facade.mutex);
  facade.store.reset();
  facade.transactionDepth = 0;
  facade.store = std::make_unique<SettingsStore>(folder / SettingsStore::kFileName);
}

void Settings::Close() {
  Facade& facade = TheFacade();
  std::lock_guard lock(facade.mutex);
  facade.store.reset();
  facade.transactionDepth = 0;
}

bool Settings::IsOpen() {
  Facade& facade = TheFacade();
  std::lock_guard lock(facade.mutex);
  return facade.store != nullptr;
}

fs::path Settings::File() {
  return WithStore([](SettingsStore& s) { return s.File(); });
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  return WithStore([&](SettingsStore& s) { return s.GetInt(key, defaultValue); });
}
float Settings::GetFloat(std::string_view key, float defaultValue) {
  return WithStore([&](SettingsStore& s) { return s.GetFloat(key, defaultValue); });
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return WithStore([&](SettingsStore& s) { return s.GetString(key, defaultValue); });
}
std::optional<int> Settings::FindInt(std::string_view key) {
  return WithStore([&](SettingsStore& s) { return s.FindInt(key); });
}
std::optional<std::string> Settings::FindString(std::string_view key) {
  return WithStore([&](SettingsStore& s) { return s.FindString(key); });
}
void Settings::SetInt(std::string_view key, int value) {
  WithStore([&](SettingsStore& s) { s.SetInt(key, value); });
}
void Settings::SetFloat(std::string_view key, float value) {
  WithStore([&](SettingsStore& s) { s.SetFloat(key, value); });
}
void Settings::SetString(std::string_view key, std::string_view value) {
  WithStore([&](SettingsStore& s) { s.SetString(key, value); });
}
bool Settings::HasKey(std::string_view key) {
  return WithStore([&](SettingsStore& s) { return s.HasKey(key); });
}
SettingKind Settings::KindOf(std::string_view key) {
  return WithStore([&](SettingsStore& s) { return s.KindOf(key); });
}
void Settings::DeleteKey(std::string_view key) {
  WithStore([&](SettingsStore& s) { s.DeleteKey(key); });
}
void Settings::DeleteAll() {
  WithStore([](SettingsStore& s) { s.DeleteAll(); });
}
void Settings::Save() {
  WithStore([](SettingsStore& s) { s.Save(); });
}
void Settings::BeginTransaction() {
  WithStore([](SettingsStore& s) {
    if (TheFacade().transactionDepth++ == 0) s.BeginTransaction();
  });
}
void Settings::CommitTransaction() {
  WithStore([](SettingsStore& s) {
    int& depth = TheFacade().transactionDepth;
    if (depth > 0 && --depth == 0) s.CommitTransaction();
  });
}

}  // namespace eng
