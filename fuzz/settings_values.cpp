// Stored settings values as the game reads them, under every key of the store layout: JSON
// text of each codec (ints with their ranges, bools, strings, date-times, lists), the suffixed
// families and the native integers.
//
// An input is either a text, stored as JSON text under every key, or (first byte 1 to 5) a raw
// row of the settings table as a damaged or hand-edited file may hold it: byte 0 the value's
// SQLite type (1 integer, 2 real, 3 text, 4 blob, 5 null), byte 1 the row's kind (any, also one
// the store never writes), then the value (the first 8 bytes, little-endian, for a number).
//
// Every read answers a value inside its key's range. Text that decodes reads as its value,
// and that value written back reads as the same value with the same text; text that does not
// decode reads as the default with a warning naming the key; a value of another kind reads as
// the default.
#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "playerdata/PrefsCodec.h"
#include "playerdata/PrefsValue.h"
#include "playerdata/StoreLayout.h"
#include "playerdata/UnlockProgress.h"

namespace {

namespace fs = std::filesystem;
namespace layout = nController::StoreLayout;
using lib::tarn::PersistentDataObject::PrefsCodec;
using lib::tarn::PersistentDataObject::PrefsNativeInt;
using lib::tarn::PersistentDataObject::PrefsRange;
using lib::tarn::PersistentDataObject::PrefsValue;
using lib::tarn::PersistentDataObject::PrefsValueAdditionSuffixes;

// The store, and a second connection to its file that writes rows the way no caller of the
// store can (any kind, any SQLite type), as damage or a hand edit would.
struct Store {
  fs::path folder = fuzz::ScratchDir("settings-values");
  sqlite3* raw = nullptr;
  sqlite3_stmt* insert = nullptr;

  Store() {
    eng::Settings::Open(folder);
    FUZZ_CHECK(sqlite3_open((folder / eng::SettingsStore::kFileName).c_str(), &raw) == SQLITE_OK);
    FUZZ_CHECK(sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                                  &insert, nullptr) == SQLITE_OK);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

struct RawRow {
  int type = SQLITE_NULL;
  int kind = 0;
  std::string_view value;

  int64_t Number() const {
    uint64_t bits = 0;
    if (!value.empty()) std::memcpy(&bits, value.data(), std::min(value.size(), sizeof bits));
    return int64_t(bits);
  }
  bool HoldsAnInt() const { return type == SQLITE_INTEGER && Number() >= INT_MIN && Number() <= INT_MAX; }
};

void WriteRaw(const std::string& key, const RawRow& row) {
  sqlite3_stmt* insert = TheStore().insert;
  sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(insert, 2, row.kind);
  const int64_t bits = row.Number();
  switch (row.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(insert, 3, bits); break;
    case SQLITE_FLOAT: {
      double number;
      std::memcpy(&number, &bits, sizeof number);
      sqlite3_bind_double(insert, 3, number);
      break;
    }
    case SQLITE_TEXT: sqlite3_bind_text(insert, 3, row.value.data(), int(row.value.size()), SQLITE_STATIC); break;
    case SQLITE_BLOB: sqlite3_bind_blob(insert, 3, row.value.data(), int(row.value.size()), SQLITE_STATIC); break;
    default: sqlite3_bind_null(insert, 3); break;
  }
  FUZZ_CHECK(sqlite3_step(insert) == SQLITE_DONE);
  sqlite3_reset(insert);
  sqlite3_clear_bindings(insert);
}

// One way of storing the input under a key.
struct Input {
  std::string_view text;
  std::optional<RawRow> raw;

  void StoreUnder(const std::string& key) const {
    if (raw)
      WriteRaw(key, *raw);
    else
      eng::Settings::SetString(key, text);
  }
};

template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, eng::DateTime>)
    return a == b && a.Kind() == b.Kind() && a.UtcOffsetMinutes() == b.UtcOffsetMinutes();
  else
    return a == b;
}

// The codec's writing is its own inverse on what it reads, and stable.
template <class T>
void CheckCodecRoundTrip(const T& value) {
  using Codec = PrefsCodec<T>;
  const std::string written = Codec::Encode(value);
  const std::optional<T> again = Codec::Decode(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(Same(*again, value));
  FUZZ_CHECK(Codec::Encode(*again) == written);
}

bool WarnedUnreadable(const eng::LogCapture& log, const std::string& key) {
  return log.ContainsFragment("Could not deserialize the stored text of key \"" + key + "\"");
}

// What a JSON-text holder read; `read` is what it answered, `key` the full key.
template <class T>
void CheckJsonRead(const std::string& key, const T& read, const T& defaultValue, const PrefsRange<T>& range,
                   const eng::LogCapture& log) {
  const std::optional<std::string> text = eng::Settings::FindString(key);
  if (!text) {
    FUZZ_CHECK(Same(read, defaultValue));
    return;
  }
  const std::optional<T> decoded = PrefsCodec<T>::Decode(*text);
  if (!decoded) {
    FUZZ_CHECK(Same(read, defaultValue));
    FUZZ_CHECK(WarnedUnreadable(log, key));
    return;
  }
  FUZZ_CHECK(Same(read, range.Apply(key, *decoded)));
  CheckCodecRoundTrip(*decoded);
}

template <class T>
void CheckHolder(PrefsValue<T> holder, const Input& input) {
  input.StoreUnder(holder.key);
  eng::LogCapture log;
  const T read = holder.Value();
  if constexpr (std::is_same_v<T, int>) FUZZ_CHECK(read >= holder.range.min && read <= holder.range.max);
  CheckJsonRead(holder.key, read, holder.defaultValue, holder.range, log);
  // What it read, written back through the holder, is read again as it is.
  holder.Value(read);
  FUZZ_CHECK(Same(holder.Value(), read));
}

template <class T>
void CheckSuffixed(PrefsValueAdditionSuffixes<T> family, std::string_view suffix, const Input& input) {
  const std::string key = family.GetPrefKey(suffix);
  input.StoreUnder(key);
  eng::LogCapture log;
  const T read = family.GetValue(suffix);
  CheckJsonRead(key, read, family.defaultValue, PrefsRange<T>{}, log);
  family.SetValue(suffix, read);
  FUZZ_CHECK(Same(family.GetValue(suffix), read));
}

void CheckNative(PrefsNativeInt holder, const Input& input) {
  if (input.raw) {
    input.StoreUnder(holder.key);
  } else if (const auto number = PrefsCodec<int>::Decode(input.text)) {
    eng::Settings::SetInt(holder.key, *number);
  } else {
    eng::Settings::SetString(holder.key, input.text);
  }
  eng::LogCapture log;
  const int read = holder.Value();
  FUZZ_CHECK(read >= holder.range.min && read <= holder.range.max);
  const eng::SettingKind kind = eng::Settings::KindOf(holder.key);
  if (const std::optional<int> stored = eng::Settings::FindInt(holder.key))
    FUZZ_CHECK(read == holder.range.Apply(holder.key, *stored));
  else
    FUZZ_CHECK(read == holder.defaultValue);
  if (kind == eng::SettingKind::Int && input.raw && !input.raw->HoldsAnInt())
    FUZZ_CHECK(read == holder.defaultValue && log.ContainsFragment("Setting \"" + holder.key + "\" holds "));
  if (kind != eng::SettingKind::Int && kind != eng::SettingKind::None)
    FUZZ_CHECK(log.ContainsFragment("Key \"" + holder.key + "\" holds "));
  holder.Value(read);
  FUZZ_CHECK(holder.Value() == read);
}

// The unlock-progress reader on top of its family: never past the level cap, and a level
// with nothing usable stored counts as not jumped over.
void CheckUnlockProgress(const Input& input) {
  using nController::nUnlockProgress::Track;
  PrefsValueAdditionSuffixes<int> paid(layout::kUnlockProgressPaid, -1);
  for (const char* track : {"Coin", "Tube", "Theme", "Ball", "Lid"}) input.StoreUnder(paid.GetPrefKey(track));
  for (Track track : {Track::Coin, Track::Tube, Track::Theme, Track::Ball, Track::Lid}) {
    const int level = 12;
    const int read = nController::nUnlockProgress::PaidLevel(track, level);
    FUZZ_CHECK(read == level - 1 || (read >= 0 && read <= layout::kLevelCap));
  }
  CheckSuffixed(paid, "Coin", input);
}

Input ReadInput(std::string_view bytes) {
  if (bytes.empty() || bytes[0] < 1 || bytes[0] > 5) return {bytes, std::nullopt};
  constexpr int kTypes[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
  RawRow row;
  row.type = kTypes[bytes[0] - 1];
  row.kind = bytes.size() > 1 ? int(int8_t(bytes[1])) : 0;
  row.value = bytes.substr(std::min<size_t>(bytes.size(), 2));
  return {bytes, row};
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheStore();
  const Input input = ReadInput(fuzz::Text(data, size));
  for (const auto& key : {layout::kCoin, layout::kPlayingLevel, layout::kPlayingLevelSpecial, layout::kRateSessionCount,
                          layout::kForceAdsCount, layout::kRewardedAdsCount, layout::kSeasonCount})
    CheckHolder(key.Holder(), input);
  for (const auto& [key, fallback] : {std::pair{layout::kSound, true}, {layout::kVibration, true},
                                      {layout::kIsRequestNotification, false}, {layout::kFirstTimeLoad, true}})
    CheckHolder(PrefsValue<bool>(key, fallback), input);
  for (const auto& [key, fallback] : {std::pair{layout::kUsingTubeId, ""}, {layout::kUsingBallId, ""},
                                      {layout::kUsingThemeId, ""}, {layout::kUsingLidId, ""},
                                      {layout::kUserLanguage, "English"}})
    CheckHolder(PrefsValue<std::string>(key, fallback), input);
  for (const char* key : {layout::kDailyChallengeThisMonth, layout::kRateLastDay})
    CheckHolder(PrefsValue<eng::DateTime>(key, layout::UnspecifiedEpoch()), input);
  CheckHolder(PrefsValue<std::vector<int>>("List", {}), input);
  CheckSuffixed(PrefsValueAdditionSuffixes<bool>(layout::kIsUnlockItem, false), "ball_3", input);
  CheckUnlockProgress(input);
  for (const auto& key : {layout::kAddTubeLeft, layout::kUndoLeft, layout::kIsRateGame, layout::kLastLevelRateGame,
                          layout::kRateGameLevelIncrease, layout::kInterstitialImpressionCount,
                          layout::kRewardImpressionCount})
    CheckNative(key.Holder(), input);
  return 0;
}
