#pragma once
// Serialize: values to bytes and back.
//
//   std::vector<uint8_t> bytes = Vantor::Serialize::ToBinary(value);
//   std::optional<T> back = Vantor::Serialize::FromBinary<T>(bytes, &error);
//
// Layout (numbers little-endian; "count" is a 7-bit encoded unsigned 32-bit count, see
// BinaryHelper.h):
//   bool                     one byte, 0 or 1
//   integers, enums          their full width (an enum as its underlying integer)
//   float, double            their IEEE 754 bits
//   std::string              count of bytes, then the bytes
//   std::vector<T>           count, then each element (bytes as they are for uint8_t)
//   std::map, unordered_map  count, then key and value of each pair (a repeated key is an error)
//   std::optional<T>         one byte 0 (empty) or 1 followed by the value
//   std::pair<A, B>          A then B
//   eng::DateTime            its ISO 8601 round-trip text, as a std::string
//
// Another type joins by specialising BinaryAdapter<T> with
//   static void Write(BinaryWriter&, const T&);
//   static bool Read(BinaryReader&, T&);   // false after reader.Fail(reason), or a failed read
// and writing at least one byte for every value (counts are checked at one byte an item).
//
// FromBinary never reads past the bytes and never allocates more than they can fill (every
// count is checked against what is left), and fails when bytes are left after the value.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/data/BinaryHelper.h"
#include "framework/data/BinaryIO.h"

namespace Vantor {

template <class T>
struct BinaryAdapter;

namespace detail {

inline void WriteCount(BinaryWriter& writer, size_t count) {
  BinaryHelper::Write7BitEncodedUInt32(writer, uint32_t(count));
}

// A count read from the bytes, checked to fit in what is left at `minBytesEach` bytes an item.
inline std::optional<size_t> ReadCount(BinaryReader& reader, size_t minBytesEach, std::string_view field) {
  auto count = BinaryHelper::Read7BitEncodedUInt32(reader);
  if (!count || !reader.CheckCount(*count, minBytesEach, field)) return std::nullopt;
  return size_t(*count);
}

template <class Map>
struct MapAdapter {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  static void Write(BinaryWriter& writer, const Map& map) {
    WriteCount(writer, map.size());
    for (const auto& [key, value] : map) {
      BinaryAdapter<Key>::Write(writer, key);
      BinaryAdapter<Value>::Write(writer, value);
    }
  }
  static bool Read(BinaryReader& reader, Map& map) {
    map.clear();
    auto count = ReadCount(reader, 2, "map count");
    if (!count) return false;
    for (size_t i = 0; i < *count; ++i) {
      Key key{};
      Value value{};
      if (!BinaryAdapter<Key>::Read(reader, key) || !BinaryAdapter<Value>::Read(reader, value)) return false;
      if (!map.emplace(std::move(key), std::move(value)).second) {
        reader.Fail("map entry " + std::to_string(i) + " repeats a key");
        return false;
      }
    }
    return true;
  }
};

}  // namespace detail

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct BinaryAdapter<T> {
  static void Write(BinaryWriter& writer, T value) { writer.WriteLittleEndian(value); }
  static bool Read(BinaryReader& reader, T& value) { return reader.ReadLittleEndian(value); }
};

template <>
struct BinaryAdapter<bool> {
  static void Write(BinaryWriter& writer, bool value) { writer.WriteByte(value ? 1 : 0); }
  static bool Read(BinaryReader& reader, bool& value) {
    uint8_t byte = 0;
    if (!reader.ReadByte(byte)) return false;
    if (byte > 1) {
      reader.Fail("a bool is " + std::to_string(byte) + ", not 0 or 1");
      return false;
    }
    value = byte == 1;
    return true;
  }
};

template <class T>
  requires std::is_enum_v<T>
struct BinaryAdapter<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Write(BinaryWriter& writer, T value) { BinaryAdapter<Underlying>::Write(writer, Underlying(value)); }
  static bool Read(BinaryReader& reader, T& value) {
    Underlying raw{};
    if (!BinaryAdapter<Underlying>::Read(reader, raw)) return false;
    value = T(raw);
    return true;
  }
};

template <>
struct BinaryAdapter<std::string> {
  static void Write(BinaryWriter& writer, const std::string& value) {
    detail::WriteCount(writer, value.size());
    writer.WriteText(value);
  }
  static bool Read(BinaryReader& reader, std::string& value) {
    auto length = detail::ReadCount(reader, 1, "string length");
    std::span<const uint8_t> bytes;
    if (!length || !reader.ReadBytes(*length, bytes)) return false;
    value.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
};

template <>
struct BinaryAdapter<std::vector<uint8_t>> {
  static void Write(BinaryWriter& writer, const std::vector<uint8_t>& value) {
    detail::WriteCount(writer, value.size());
    writer.WriteBytes(value);
  }
  static bool Read(BinaryReader& reader, std::vector<uint8_t>& value) {
    auto length = detail::ReadCount(reader, 1, "byte array length");
    std::span<const uint8_t> bytes;
    if (!length || !reader.ReadBytes(*length, bytes)) return false;
    value.assign(bytes.begin(), bytes.end());
    return true;
  }
};

template <class T>
struct BinaryAdapter<std::vector<T>> {
  static void Write(BinaryWriter& writer, const std::vector<T>& values) {
    detail::WriteCount(writer, values.size());
    for (const auto& value : values) BinaryAdapter<T>::Write(writer, value);
  }
  static bool Read(BinaryReader& reader, std::vector<T>& values) {
    values.clear();
    auto count = detail::ReadCount(reader, 1, "list count");
    if (!count) return false;
    values.reserve(*count);
    for (size_t i = 0; i < *count; ++i) {
      T value{};
      if (!BinaryAdapter<T>::Read(reader, value)) return false;
      values.push_back(std::move(value));
    }
    return true;
  }
};

template <class K, class V, class Less, class Alloc>
struct BinaryAdapter<std::map<K, V, Less, Alloc>> : detail::MapAdapter<std::map<K, V, Less, Alloc>> {};

template <class K, class V, class Hash, class Eq, class Alloc>
struct BinaryAdapter<std::unordered_map<K, V, Hash, Eq, Alloc>>
    : detail::MapAdapter<std::unordered_map<K, V, Hash, Eq, Alloc>> {};

template <class T>
struct BinaryAdapter<std::optional<T>> {
  static void Write(BinaryWriter& writer, const std::optional<T>& value) {
    BinaryAdapter<bool>::Write(writer, value.has_value());
    if (value) BinaryAdapter<T>::Write(writer, *value);
  }
  static bool Read(BinaryReader& reader, std::optional<T>& value) {
    bool present = false;
    if (!BinaryAdapter<bool>::Read(reader, present)) return false;
    value.reset();
    if (!present) return true;
    T inner{};
    if (!BinaryAdapter<T>::Read(reader, inner)) return false;
    value = std::move(inner);
    return true;
  }
};

template <class A, class B>
struct BinaryAdapter<std::pair<A, B>> {
  static void Write(BinaryWriter& writer, const std::pair<A, B>& value) {
    BinaryAdapter<A>::Write(writer, value.first);
    BinaryAdapter<B>::Write(writer, value.second);
  }
  static bool Read(BinaryReader& reader, std::pair<A, B>& value) {
    return BinaryAdapter<A>::Read(reader, value.first) && BinaryAdapter<B>::Read(reader, value.second);
  }
};

template <>
struct BinaryAdapter<eng::DateTime> {
  static void Write(BinaryWriter& writer, const eng::DateTime& value) {
    BinaryAdapter<std::string>::Write(writer, value.ToIsoString());
  }
  static bool Read(BinaryReader& reader, eng::DateTime& value) {
    std::string text;
    if (!BinaryAdapter<std::string>::Read(reader, text)) return false;
    auto parsed = eng::DateTime::ParseIso(text);
    if (!parsed) {
      reader.Fail("'" + text + "' is not a date-time");
      return false;
    }
    value = *parsed;
    return true;
  }
};

namespace Serialize {

template <class T>
std::vector<uint8_t> ToBinary(const T& value) {
  BinaryWriter writer;
  BinaryAdapter<T>::Write(writer, value);
  return writer.Take();
}

// The value the bytes hold; nullopt, with the reason in `error` when given, for bytes that do
// not hold exactly one value of T.
template <class T>
std::optional<T> FromBinary(std::span<const uint8_t> bytes, std::string* error = nullptr) {
  BinaryReader reader(bytes);
  T value{};
  if (!BinaryAdapter<T>::Read(reader, value))
    reader.Fail("the value cannot be read");  // an adapter that gave no reason; the first one stays
  else if (!reader.AtEnd())
    reader.Fail(std::to_string(bytes.size() - reader.Position()) + " bytes follow the value");
  if (reader.Ok()) return value;
  if (error) *error = reader.Error();
  return std::nullopt;
}

}  // namespace Serialize

}  // namespace Vantor
