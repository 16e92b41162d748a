/*
 * Checks the conversion of numbers and text to bytes and back, above all at the edges of a buffer
 * and on malformed UTF-8. A conversion that doesn't fit reports it in its return value, as false
 * or nullopt, and the buffer keeps its content. Malformed text is no failure: it decodes to
 * replacement characters.
 */
#include "framework/utilities/Convert.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Vantor::C;
using Bytes = std::vector<uint8_t>;

// Turns arrays of different sizes into one type, so a wrong length shows up as a difference too.
Bytes ToVector(auto array) { return Bytes(array.begin(), array.end()); }

TEST(ConvertNumbers, LowestByteFirstOnEveryProcessor) {
  EXPECT_EQ(ToVector(Convert::ToBytes(int32_t(0x12345678))), (Bytes{0x78, 0x56, 0x34, 0x12}));
  // -2 is 0xFFFE in two's complement, and the low byte goes first.
  EXPECT_EQ(ToVector(Convert::ToBytes(int16_t(-2))), (Bytes{0xFE, 0xFF}));
  EXPECT_EQ(ToVector(Convert::ToBytes(1.0f)), (Bytes{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(ToVector(Convert::ToBytes(-2.0)), (Bytes{0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
}

TEST(ConvertNumbers, RoundTripAtAnOffset) {
  std::array<uint8_t, 16> buffer{};
  // Offset 3 is not aligned for an int64_t, so the value has to be copied as bytes; access through
  // a cast pointer would be undefined.
  ASSERT_TRUE(Convert::ToBytes(INT64_MIN, buffer, 3));
  EXPECT_EQ(Convert::FromBytes<int64_t>(buffer, 3), INT64_MIN);
  // Takes bytes 12 to 15, so it ends exactly at the end of the buffer.
  ASSERT_TRUE(Convert::ToBytes(uint32_t(0xDEADBEEF), buffer, 12));
  EXPECT_EQ(Convert::FromBytes<uint32_t>(buffer, 12), 0xDEADBEEFu);
  ASSERT_TRUE(Convert::ToBytes(3.25f, buffer, 0));
  EXPECT_EQ(Convert::FromBytes<float>(buffer, 0), 3.25f);
  EXPECT_EQ(Convert::FromBytes<uint8_t>(buffer, 15), buffer[15]);
}

TEST(ConvertNumbers, ShortBuffersAreRefusedAndLeftAlone) {
  std::array<uint8_t, 6> buffer{1, 2, 3, 4, 5, 6};
  const auto before = buffer;
  // Four bytes from offset 3 would need seven, and there are six.
  EXPECT_FALSE(Convert::ToBytes(int32_t(-1), buffer, 3));
  EXPECT_FALSE(Convert::ToBytes(int32_t(-1), buffer, 7));
  // SIZE_MAX + 4 wraps around to 3, so a check on offset plus size would pass. The size has to be
  // compared with the room left after the offset.
  EXPECT_FALSE(Convert::ToBytes(int32_t(-1), buffer, SIZE_MAX));
  EXPECT_EQ(buffer, before);
  EXPECT_EQ(Convert::FromBytes<int32_t>(buffer, 3), std::nullopt);
  EXPECT_EQ(Convert::FromBytes<int32_t>(buffer, SIZE_MAX), std::nullopt);
  EXPECT_EQ(Convert::FromBytes<double>(std::span<const uint8_t>{}), std::nullopt);
}

TEST(ConvertText, Utf8BytesIntoACallerBuffer) {
  const std::string text = "h\xC3\xA9llo";  // "héllo"
  EXPECT_EQ(Convert::GetBytes(text).size(), 6u);
  std::array<uint8_t, 8> buffer{};
  // The é takes two bytes, so the text has six and fills offsets 2 to 7 exactly. From offset 3 it
  // no longer fits.
  EXPECT_EQ(Convert::GetBytes(text, buffer, 2), 6u);
  EXPECT_EQ(Convert::GetString(std::span(buffer).subspan(2)), text);
  EXPECT_EQ(Convert::GetBytes(text, buffer, 3), std::nullopt);
  // Empty text needs no room, so an offset right at the end is still accepted; 9 lies beyond it.
  EXPECT_EQ(Convert::GetBytes("", buffer, 8), 0u);
  EXPECT_EQ(Convert::GetBytes("x", buffer, 9), std::nullopt);
}

// Every malformed piece becomes one U+FFFD (its longest valid start counts as one piece), and
// the text around it stays.
TEST(ConvertText, MalformedBytesDecodeToReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<Bytes, std::string> cases[] = {
      {{'a', 0x80, 'b'}, "a" + r + "b"},                          // stray continuation byte
      {{'a', 0xE2, 0x82}, "a" + r},                               // cut off at the end
      {{0xE2, 0x28, 0xA1}, r + "(" + r},                          // broken in the middle
      {{0xC0, 0xAF}, r + r},                                      // overlong "/"
      {{0xE0, 0x80, 0xAF}, r + r + r},                            // overlong three-byte form
      {{0xED, 0xA0, 0x80}, r + r + r},                            // a surrogate
      {{0xF4, 0x90, 0x80, 0x80}, r + r + r + r},                  // past U+10FFFF
      {{0xFF}, r},
      {{0xF0, 0x9F, 0x8E}, r},                                    // four-byte form cut short
      {{0xF0, 0x9F, 0x8E, 0xB2}, "\xF0\x9F\x8E\xB2"},             // valid: an emoji
      {{0xED, 0x9F, 0xBF}, "\xED\x9F\xBF"},                       // U+D7FF, just below surrogates
  };
  for (const auto& [bytes, expected] : cases) {
    const std::string decoded = Convert::GetString(bytes);
    EXPECT_EQ(decoded, expected);
    // Whatever came in, the decoded text must be valid UTF-8.
    EXPECT_TRUE(Convert::IsValidUtf8(Convert::GetBytes(decoded)));
    // Input is valid exactly when decoding leaves its bytes as they were.
    EXPECT_EQ(Convert::IsValidUtf8(bytes), decoded == std::string(bytes.begin(), bytes.end()));
  }
}

}  // namespace
