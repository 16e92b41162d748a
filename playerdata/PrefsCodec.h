#pragma once
// How a persisted value is written to the settings store: the JSON text of the value, compact
// (no spaces), as nlohmann-json writes it by default. One codec per value type:
//
//   int        100, -5             bool      true, false
//   string     "say \"hi\""        list      [3,7,12]
//   date-time  "2024-03-05T14:07:09.5+07:00" (see eng::DateTime)
//
// Decode is strict about the JSON type (an int key holding "true" or 3.5 does not parse) and
// answers nullopt for anything it cannot read, so the holder can fall back to its default.
// TypeName is the value type's full name as the game's warnings print it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/JsonRead.h"

namespace lib::tarn::PersistentDataObject {

template <class T>
struct PrefsCodec;  // specialise Encode, Decode and TypeName to persist another type

namespace detail {

// Compact text; bytes that are not UTF-8 are replaced rather than failing the write.
inline std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Through the game's checked JSON reader; the holder logs a text that does not decode.
inline std::optional<nlohmann::json> Parse(std::string_view text) { return eng::ParseJson(text).value; }

inline std::optional<int> AsInt(const nlohmann::json& value) { return eng::JsonReader(value).Int(); }

}  // namespace detail

template <>
struct PrefsCodec<int> {
  static constexpr const char* TypeName = "System.Int32";
  static std::string Encode(int value) { return detail::Dump(value); }
  static std::optional<int> Decode(std::string_view text) {
    const auto json = detail::Parse(text);
    return json ? detail::AsInt(*json) : std::nullopt;
  }
};

template <>
struct PrefsCodec<bool> {
  static constexpr const char* TypeName = "System.Boolean";
  static std::string Encode(bool value) { return detail::Dump(value); }
  static std::optional<bool> Decode(std::string_view text) {
    const auto json = detail::Parse(text);
    if (!json || !json->is_boolean()) return std::nullopt;
    return json->get<bool>();
  }
};

template <>
struct PrefsCodec<std::string> {
  static constexpr const char* TypeName = "System.String";
  static std::string Encode(const std::string& value) { return detail::Dump(value); }
  static std::optional<std::string> Decode(std::string_view text) {
    const auto json = detail::Parse(text);
    if (!json) return std::nullopt;
    if (json->is_null()) return std::string();  // a null string reads as empty
    if (!json->is_string()) return std::nullopt;
    return json->get<std::string>();
  }
};

template <>
struct PrefsCodec<std::vector<int>> {
  static constexpr const char* TypeName = "System.Collections.Generic.List`1[System.Int32]";
  static std::string Encode(const std::vector<int>& value) { return detail::Dump(value); }
  static std::optional<std::vector<int>> Decode(std::string_view text) {
    const auto json = detail::Parse(text);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<int> values;
    values.reserve(json->size());
    for (const auto& element : *json) {
      const auto n = detail::AsInt(element);
      if (!n) return std::nullopt;
      values.push_back(*n);
    }
    return values;
  }
};

template <>
struct PrefsCodec<eng::DateTime> {
  static constexpr const char* TypeName = "System.DateTime";
  static std::string Encode(const eng::DateTime& value) { return detail::Dump(value.ToIsoString()); }
  static std::optional<eng::DateTime> Decode(std::string_view text) {
    const auto json = detail::Parse(text);
    if (!json || !json->is_string()) return std::nullopt;
    return eng::DateTime::ParseIso(json->get<std::string>());
  }
};

}  // namespace lib::tarn::PersistentDataObject
