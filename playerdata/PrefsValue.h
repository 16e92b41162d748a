#pragma once
// Holders of persisted values. A holder names one settings-store key and a default; it keeps no
// copy of the value: every read goes to the store and parses again, every write is in the store
// (committed) before the call returns. Nothing is written on a read, so an untouched value keeps
// following its default.
#include <climits>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "playerdata/Notification.h"
#include "playerdata/PrefsCodec.h"

namespace lib::tarn::PersistentDataObject {

namespace detail {
// "Could not deserialize the stored text of key "Coin" to System.Int32: using the default value"
void WarnUnreadable(std::string_view key, const char* typeName);
// Whether `key` holds a native store value where JSON text belongs (or the other way round).
void WarnIfOtherKind(std::string_view key, eng::SettingKind expected);
// "Stored value -1 of key "UndoLeft" is outside 0..999: using 0", once for each bad value of a key.
void WarnOutOfRange(std::string_view key, int stored, int min, int max, int used);
}  // namespace detail

// The sensible range of a stored value. Only counters have one: a stored number outside it (a
// damaged or hand-edited store) reads as the nearest end, so `+ 1` cannot overflow and a
// negative stock cannot pass a "none left" test. Other types read as stored.
template <class T>
struct PrefsRange {
  T Apply(std::string_view, T value) const { return value; }
};

template <>
struct PrefsRange<int> {
  int min = INT_MIN;
  int max = INT_MAX;
  int Apply(std::string_view key, int value) const {
    if (value >= min && value <= max) return value;
    const int used = value < min ? min : max;
    detail::WarnOutOfRange(key, value, min, max, used);
    return used;
  }
};

// One value of type T under one key, stored as JSON text, with a change notification.
template <class T>
class PrefsValue {
 public:
  using Codec = PrefsCodec<T>;

  PrefsValue(std::string key, T defaultValue, PrefsRange<T> range = {})
      : key(std::move(key)), defaultValue(std::move(defaultValue)), range(range) {}

  // The stored value (kept inside `range`), or `defaultValue` while the key is absent or its
  // text does not parse.
  T Value() const {
    if (auto text = eng::Settings::FindString(key)) return Deserialize(*text);
    detail::WarnIfOtherKind(key, eng::SettingKind::String);
    return defaultValue;
  }

  // Stores the value, then notifies every subscriber (also when the value did not change).
  void Value(const T& value) {
    eng::Settings::SetString(key, Serialize(value));
    onValueChange.Invoke();
  }

  std::string Serialize(const T& value) const { return Codec::Encode(value); }

  // Parses stored text; on failure logs a warning naming the key and the type, and answers the
  // default. The unreadable text stays in the store until the next write.
  T Deserialize(const std::string& serializedValue) const {
    if (auto value = Codec::Decode(serializedValue)) return range.Apply(key, std::move(*value));
    detail::WarnUnreadable(key, Codec::TypeName);
    return defaultValue;
  }

  bool HasKey() const { return eng::Settings::HasKey(key); }
  // Removes the key; subscribers are not notified.
  void Delete() const { eng::Settings::DeleteKey(key); }

  std::string key;
  T defaultValue;
  PrefsRange<T> range;
  Notification onValueChange;
};

// A family of values under the keys `key` + "_" + suffix, sharing one default. No notification.
template <class T>
class PrefsValueAdditionSuffixes {
 public:
  using Codec = PrefsCodec<T>;

  PrefsValueAdditionSuffixes(std::string key, T defaultValue)
      : key(std::move(key)), defaultValue(std::move(defaultValue)) {}

  std::string GetPrefKey(std::string_view suffixes) const { return key + "_" + std::string(suffixes); }

  // The stored value, or `defaultValue` when absent; unreadable text is treated as PrefsValue
  // does (a warning naming the full key, then the default).
  T GetValue(std::string_view suffixes) const {
    const std::string fullKey = GetPrefKey(suffixes);
    if (auto text = eng::Settings::FindString(fullKey)) {
      if (auto value = Codec::Decode(*text)) return std::move(*value);
      detail::WarnUnreadable(fullKey, Codec::TypeName);
      return defaultValue;
    }
    detail::WarnIfOtherKind(fullKey, eng::SettingKind::String);
    return defaultValue;
  }

  void SetValue(std::string_view suffixes, const T& value) {
    eng::Settings::SetString(GetPrefKey(suffixes), Codec::Encode(value));
  }

  bool HasKey(std::string_view suffixes) const { return eng::Settings::HasKey(GetPrefKey(suffixes)); }

  std::string key;
  T defaultValue;
};

// A key the game keeps as a native store integer rather than JSON text (booster stocks, rating
// counters). Same read/write rules as PrefsValue, without a notification.
class PrefsNativeInt {
 public:
  PrefsNativeInt(std::string key, int defaultValue, PrefsRange<int> range = {})
      : key(std::move(key)), defaultValue(defaultValue), range(range) {}

  int Value() const {
    if (auto value = eng::Settings::FindInt(key)) return range.Apply(key, *value);
    detail::WarnIfOtherKind(key, eng::SettingKind::Int);
    return defaultValue;
  }
  void Value(int value) const { eng::Settings::SetInt(key, value); }
  bool HasKey() const { return eng::Settings::HasKey(key); }
  void Delete() const { eng::Settings::DeleteKey(key); }

  std::string key;
  int defaultValue;
  PrefsRange<int> range;
};

}  // namespace lib::tarn::PersistentDataObject
