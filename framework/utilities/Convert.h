#pragma once
// Text to bytes and back in UTF-8, and numbers to bytes and back, for binary readers and
// writers. Numbers are little-endian whatever the processor, so files move between builds.
// Nothing here throws or reads or writes outside the given buffer: a buffer too small is
// answered with nullopt (or false) and left as it was.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantor::C::Convert {

// The UTF-8 bytes of `text` (the game's strings are UTF-8 already: they are copied as they are).
std::vector<uint8_t> GetBytes(std::string_view text);
// Writes them into `buffer` from `offset` on; the number of bytes written, or nullopt when they
// do not fit (nothing is written then).
std::optional<size_t> GetBytes(std::string_view text, std::span<uint8_t> buffer, size_t offset = 0);
// Decodes UTF-8. Each malformed sequence (a stray continuation byte, a cut-off or overlong
// sequence, a surrogate, a value past U+10FFFF) becomes one U+FFFD, so the text that comes back
// is always valid UTF-8, whatever the bytes were.
std::string GetString(std::span<const uint8_t> bytes);
// Whether the bytes are valid UTF-8 as they are.
bool IsValidUtf8(std::span<const uint8_t> bytes);

template <class T>
concept ByteConvertible = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, float> ||
                          std::is_same_v<T, double>;

namespace detail {
// The value's bit pattern as an unsigned number of its size (memcpy: the web build's standard
// library has no std::bit_cast).
template <class To, class From>
To CopyBits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

template <class T>
using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
             std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
}  // namespace detail

// The value's bytes, lowest first.
template <ByteConvertible T>
std::array<uint8_t, sizeof(T)> ToBytes(T value) {
  using Bits = detail::Bits<T>;
  static_assert(sizeof(Bits) == sizeof(T));
  const Bits bits = detail::CopyBits<Bits>(value);
  std::array<uint8_t, sizeof(T)> bytes{};
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(bits >> (8 * i));
  return bytes;
}

// Writes the value's bytes into `buffer` at `offset`; false (nothing written) when they do not fit.
template <ByteConvertible T>
bool ToBytes(T value, std::span<uint8_t> buffer, size_t offset = 0) {
  if (offset > buffer.size() || buffer.size() - offset < sizeof(T)) return false;
  const auto bytes = ToBytes(value);
  std::memcpy(buffer.data() + offset, bytes.data(), sizeof(T));
  return true;
}

// The value whose bytes stand at `offset`, lowest first; nullopt when the bytes run short.
template <ByteConvertible T>
std::optional<T> FromBytes(std::span<const uint8_t> bytes, size_t offset = 0) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
  using Bits = detail::Bits<T>;
  Bits bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits = Bits(bits | Bits(Bits(bytes[offset + i]) << (8 * i)));
  return detail::CopyBits<T>(bits);
}

}  // namespace Vantor::C::Convert
