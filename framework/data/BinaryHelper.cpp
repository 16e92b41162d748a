/*
 * Writes and reads seven-bit integers and short masked strings through the framework's byte writer
 * and reader. One template pair does the integer work on unsigned types, and the signed functions
 * only cast around it. Strings are masked and unmasked in a stack buffer, so neither the caller's
 * text nor the reader's buffer is altered.
 */
#include "framework/data/BinaryHelper.h"

#include <algorithm>
#include <array>

#include "framework/data/Encrypt.h"

namespace Vantor::BinaryHelper {

namespace {

constexpr const char* kInvalid7BitInt = "7 bit encoded int is invalid.";
constexpr size_t kMaxMaskedBytes = 255;

template <class Unsigned>
void Write7Bit(BinaryWriter& writer, Unsigned value) {
  while (value > 0x7F) {
    writer.WriteByte(uint8_t((value & 0x7F) | 0x80));
    value >>= 7;
  }
  writer.WriteByte(uint8_t(value));
}

// Reads at most ceil(bits / 7) bytes: a further byte is never read, the value is invalid then.
template <class Unsigned>
std::optional<Unsigned> Read7Bit(BinaryReader& reader) {
  // Rounds up: 32 bits give 38 / 7 = 5 bytes, 64 bits give 70 / 7 = 10.
  constexpr int kMaxBytes = (sizeof(Unsigned) * 8 + 6) / 7;
  Unsigned value = 0;
  for (int i = 0; i < kMaxBytes; ++i) {
    uint8_t byte = 0;
    if (!reader.ReadByte(byte)) return std::nullopt;
    // The fifth byte of a 32-bit value is shifted by 28, so only its low four bits reach the
    // result; higher ones drop out without a failure.
    value |= Unsigned(Unsigned(byte & 0x7F) << (7 * i));
    if ((byte & 0x80) == 0) return value;
  }
  reader.Fail(kInvalid7BitInt);
  return std::nullopt;
}

}  // namespace

// The cast keeps negative values out of a signed loop test, which would end at once with a single
// byte: -1 becomes 0xFFFFFFFF and is written FF FF FF FF 0F.
void Write7BitEncodedInt32(BinaryWriter& writer, int32_t value) { Write7Bit(writer, uint32_t(value)); }
void Write7BitEncodedUInt32(BinaryWriter& writer, uint32_t value) { Write7Bit(writer, value); }
void Write7BitEncodedInt64(BinaryWriter& writer, int64_t value) { Write7Bit(writer, uint64_t(value)); }
void Write7BitEncodedUInt64(BinaryWriter& writer, uint64_t value) { Write7Bit(writer, value); }

std::optional<int32_t> Read7BitEncodedInt32(BinaryReader& reader) {
  auto value = Read7Bit<uint32_t>(reader);
  return value ? std::optional<int32_t>(int32_t(*value)) : std::nullopt;
}
std::optional<uint32_t> Read7BitEncodedUInt32(BinaryReader& reader) { return Read7Bit<uint32_t>(reader); }
std::optional<int64_t> Read7BitEncodedInt64(BinaryReader& reader) {
  auto value = Read7Bit<uint64_t>(reader);
  return value ? std::optional<int64_t>(int64_t(*value)) : std::nullopt;
}
std::optional<uint64_t> Read7BitEncodedUInt64(BinaryReader& reader) { return Read7Bit<uint64_t>(reader); }

bool WriteEncryptedString(BinaryWriter& writer, std::string_view value, std::span<const uint8_t> key) {
  if (value.empty()) {
    writer.WriteByte(0);
    return true;
  }
  if (value.size() > kMaxMaskedBytes) {
    writer.Fail("String '" + std::string(value) + "' is too long.");
    return false;
  }
  std::array<uint8_t, kMaxMaskedBytes> scratch{};
  std::copy(value.begin(), value.end(), scratch.begin());
  const std::span<uint8_t> masked(scratch.data(), value.size());
  std::string error;
  // Masking comes before the length byte is written, so a failure here adds nothing to the output.
  if (!C::Encrypt::GetSelfXorBytes(masked, 0, int(masked.size()), key, &error)) {
    writer.Fail(error);
    return false;
  }
  writer.WriteByte(uint8_t(value.size()));
  writer.WriteBytes(masked);
  return true;
}

std::optional<std::string> ReadEncryptedString(BinaryReader& reader, std::span<const uint8_t> key) {
  uint8_t length = 0;
  if (!reader.ReadByte(length) || length == 0) return std::nullopt;
  std::span<const uint8_t> masked;
  if (!reader.ReadBytes(length, masked)) return std::nullopt;
  std::array<uint8_t, kMaxMaskedBytes> scratch{};
  // The view is const and points into the reader's buffer, so the bytes are copied before they are
  // unmasked in place.
  std::copy(masked.begin(), masked.end(), scratch.begin());
  std::string error;
  if (!C::Encrypt::GetSelfXorBytes(std::span<uint8_t>(scratch.data(), length), 0, length, key, &error)) {
    reader.Fail(error);
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(scratch.data()), length);
}

}  // namespace Vantor::BinaryHelper
