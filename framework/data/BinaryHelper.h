#pragma once
// Byte-level helpers for binary readers and writers: integers in the 7-bit encoding (seven bits
// a byte, low bits first, the high bit set on every byte but the last) and short strings masked
// with a key.
//
// Failures are kept in the reader or writer (see BinaryIO.h), with these reasons:
//   "7 bit encoded int is invalid."  five bytes (ten for 64 bits) all with the high bit set
//   "String '<value>' is too long."  a masked string of 256 UTF-8 bytes or more
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/data/BinaryIO.h"

namespace Vantor::BinaryHelper {

// 300 is written 0xAC 0x02, 127 as 0x7F; a negative value takes 5 bytes (10 for 64 bits).
void Write7BitEncodedInt32(BinaryWriter& writer, int32_t value);
void Write7BitEncodedUInt32(BinaryWriter& writer, uint32_t value);
void Write7BitEncodedInt64(BinaryWriter& writer, int64_t value);
void Write7BitEncodedUInt64(BinaryWriter& writer, uint64_t value);

// Each returns nullopt when the reader failed (Ok() is false then).
std::optional<int32_t> Read7BitEncodedInt32(BinaryReader& reader);
std::optional<uint32_t> Read7BitEncodedUInt32(BinaryReader& reader);
std::optional<int64_t> Read7BitEncodedInt64(BinaryReader& reader);
std::optional<uint64_t> Read7BitEncodedUInt64(BinaryReader& reader);

// An empty string is the single byte 0. Otherwise one length byte, then the UTF-8 bytes masked
// with `key` (see C::Encrypt::GetSelfXorBytes, from the first of these bytes). False, writing
// nothing, for 256 bytes or more, or an empty key.
bool WriteEncryptedString(BinaryWriter& writer, std::string_view value, std::span<const uint8_t> key);
// The string written by WriteEncryptedString with the same key; nullopt for the empty (null)
// string, and for a failure (then reader.Ok() is false).
std::optional<std::string> ReadEncryptedString(BinaryReader& reader, std::span<const uint8_t> key);

}  // namespace Vantor::BinaryHelper
