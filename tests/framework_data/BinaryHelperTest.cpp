/*
 * Pins down the exact bytes of the seven-bit integers and the masked strings, and the masking of
 * byte ranges beneath them. Values are written with a BinaryWriter, compared with known bytes and
 * read back through a BinaryReader, which must end exactly at the last byte. Failing input must
 * leave the output untouched and give a fixed error text, and a reader must stop at the byte where
 * the failure shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/BinaryHelper.h"
#include "framework/data/Encrypt.h"

namespace {

using namespace Vantor;
using Bytes = std::vector<uint8_t>;

// A value with its expected encoding, lowest seven bits first. The high bit of a byte says that
// another follows: 300 is 2 * 128 + 44, so it gives 44 with the high bit set (0xAC) and then 0x02.
// Negative numbers are encoded as their unsigned 32-bit pattern, so -1 takes four full groups and
// a fifth byte with the remaining four bits, 0x0F.
struct Int32Case {
  int32_t value;
  Bytes bytes;
};

TEST(SevenBitIntegers, Int32ByteLayoutAndRoundTrip) {
  const std::vector<Int32Case> cases = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
  };
  for (const auto& c : cases) {
    BinaryWriter writer;
    BinaryHelper::Write7BitEncodedInt32(writer, c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(BinaryHelper::Read7BitEncodedInt32(reader), c.value);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// Nine groups hold 63 bits, so a value with the top bit set, such as -1 or UINT64_MAX, needs a
// tenth byte, while INT64_MAX fits in nine.
TEST(SevenBitIntegers, SixtyFourBitsTakeAtMostTenBytes) {
  for (int64_t value : {int64_t(0), int64_t(300), int64_t(-1), INT64_MIN, INT64_MAX}) {
    BinaryWriter writer;
    BinaryHelper::Write7BitEncodedInt64(writer, value);
    EXPECT_LE(writer.Bytes().size(), 10u);
    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(BinaryHelper::Read7BitEncodedInt64(reader), value);
  }
  BinaryWriter writer;
  BinaryHelper::Write7BitEncodedUInt64(writer, UINT64_MAX);
  EXPECT_EQ(writer.Bytes().size(), 10u);
  BinaryReader reader(writer.Bytes());
  EXPECT_EQ(BinaryHelper::Read7BitEncodedUInt64(reader), UINT64_MAX);
}

TEST(SevenBitIntegers, AnOverlongValueFailsWithoutReadingAByteMore) {
  // Each of the six bytes announces another one. Five is the most a 32-bit value may take, so
  // reading gives up after the fifth.
  const Bytes overlong32(6, 0x80);
  BinaryReader reader32(overlong32);
  EXPECT_EQ(BinaryHelper::Read7BitEncodedInt32(reader32), std::nullopt);
  EXPECT_EQ(reader32.Error(), "at byte 5: 7 bit encoded int is invalid.");
  EXPECT_EQ(reader32.Position(), 5u) << "the sixth byte is not read";

  const Bytes overlong64(11, 0xFF);
  BinaryReader reader64(overlong64);
  EXPECT_EQ(BinaryHelper::Read7BitEncodedUInt64(reader64), std::nullopt);
  EXPECT_EQ(reader64.Position(), 10u);
  EXPECT_NE(reader64.Error().find("7 bit encoded int is invalid."), std::string::npos);
}

TEST(SevenBitIntegers, ACutValueFailsAtTheEndOfTheBytes) {
  // The high bit of 0xAC promises a second byte that is not there. This is reported as early end,
  // not as an invalid integer.
  const Bytes cut = {0xAC};
  BinaryReader reader(cut);
  EXPECT_EQ(BinaryHelper::Read7BitEncodedInt32(reader), std::nullopt);
  EXPECT_FALSE(reader.Ok());
  EXPECT_NE(reader.Error().find("ends early"), std::string::npos) << reader.Error();
}

// Shorter than most of the texts below, so masking them has to wrap around to the key's first
// byte.
const Bytes kKey = {0x5A, 0x13, 0xC7};

TEST(MaskedStrings, RoundTripWithTheLengthByteThenTheMaskedBytes) {
  // 255 is the longest length that fits the single length byte. Lengths count UTF-8 bytes, not
  // characters, as the accented text shows.
  for (const std::string& text : std::vector<std::string>{"a", "first_open_timestamp", "ünïcødé ✓", std::string(255, 'x')}) {
    BinaryWriter writer;
    ASSERT_TRUE(BinaryHelper::WriteEncryptedString(writer, text, kKey));
    const Bytes& bytes = writer.Bytes();
    ASSERT_EQ(bytes.size(), text.size() + 1);
    EXPECT_EQ(bytes[0], text.size());
    // The key index counts from the text's first byte, not from the length byte: "a" becomes 0x01,
    // then 0x61 ^ 0x5A = 0x3B.
    for (size_t i = 0; i < text.size(); ++i) ASSERT_EQ(bytes[i + 1], uint8_t(text[i]) ^ kKey[i % kKey.size()]);
    BinaryReader reader(bytes);
    EXPECT_EQ(BinaryHelper::ReadEncryptedString(reader, kKey), text);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// An empty string comes back as nullopt, just as a failed read does, so a caller must ask Ok() to
// tell the two apart.
TEST(MaskedStrings, EmptyIsTheSingleByteZeroAndReadsAsNull) {
  BinaryWriter writer;
  ASSERT_TRUE(BinaryHelper::WriteEncryptedString(writer, "", kKey));
  EXPECT_EQ(writer.Bytes(), Bytes{0});
  BinaryReader reader(writer.Bytes());
  EXPECT_EQ(BinaryHelper::ReadEncryptedString(reader, kKey), std::nullopt);
  EXPECT_TRUE(reader.Ok());
}

TEST(MaskedStrings, FailuresWriteNothingAndSayWhy) {
  BinaryWriter tooLong;
  const std::string text(256, 'y');
  EXPECT_FALSE(BinaryHelper::WriteEncryptedString(tooLong, text, kKey));
  EXPECT_EQ(tooLong.Error(), "String '" + text + "' is too long.");
  EXPECT_TRUE(tooLong.Bytes().empty());

  BinaryWriter noKey;
  EXPECT_FALSE(BinaryHelper::WriteEncryptedString(noKey, "abc", {}));
  EXPECT_EQ(noKey.Error(), "Code length is invalid.");
  EXPECT_TRUE(noKey.Bytes().empty());

  // The length byte announces five bytes and only two follow.
  const Bytes cut = {5, 'a', 'b'};
  BinaryReader reader(cut);
  EXPECT_EQ(BinaryHelper::ReadEncryptedString(reader, kKey), std::nullopt);
  EXPECT_FALSE(reader.Ok());
}

TEST(SelfXorBytes, MasksTheRangeWithTheKeyIndexedFromTheArrayStartAndTwiceRestores) {
  Bytes bytes = {1, 2, 3, 4, 5, 6, 7};
  const Bytes original = bytes;
  // Start 2 and length 4 cover the indices 2 to 5. The key position follows the array index, so
  // index 2 uses the third key byte (3 ^ 0xC7 = 0xC4) and index 3 wraps to the first (4 ^ 0x5A =
  // 0x5E).
  ASSERT_TRUE(C::Encrypt::GetSelfXorBytes(&bytes, 2, 4, &kKey));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool inRange = i >= 2 && i < 6;
    EXPECT_EQ(bytes[i], inRange ? uint8_t(original[i] ^ kKey[i % kKey.size()]) : original[i]) << i;
  }
  ASSERT_TRUE(C::Encrypt::GetSelfXorBytes(&bytes, 2, 4, &kKey));
  EXPECT_EQ(bytes, original);
}

// A null key and an empty key give different errors, which is why the case has a separate flag.
// "past the end" asks for 2 + 2 = 4 bytes of an array of three.
TEST(SelfXorBytes, RefusesBadArgumentsChangingNothing) {
  struct Case {
    const char* name;
    bool keyMissing;
    Bytes key;
    int start;
    int length;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"missing key", true, {}, 0, 1, "Code is invalid."},
      {"empty key", false, {}, 0, 1, "Code length is invalid."},
      {"negative start", false, kKey, -1, 1, "Start index or length is invalid."},
      {"negative length", false, kKey, 0, -1, "Start index or length is invalid."},
      {"past the end", false, kKey, 2, 2, "Start index or length is invalid."},
  };
  for (const auto& c : cases) {
    Bytes bytes = {9, 8, 7};
    std::string error;
    EXPECT_FALSE(C::Encrypt::GetSelfXorBytes(&bytes, c.start, c.length, c.keyMissing ? nullptr : &c.key, &error))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(bytes, (Bytes{9, 8, 7})) << c.name;
  }
  EXPECT_TRUE(C::Encrypt::GetSelfXorBytes(nullptr, 0, 5, &kKey)) << "a missing byte array is ignored";
}

}  // namespace
