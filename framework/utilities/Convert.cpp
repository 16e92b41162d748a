#include "framework/utilities/Convert.h"

namespace Vantor::C::Convert {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence starting at `at`, or the length of its longest valid
// start (at least 1) as a negative number when it is malformed. The ranges of the second byte
// shut out overlong forms, surrogates and values past U+10FFFF.
int SequenceAt(std::span<const uint8_t> bytes, size_t at) {
  const uint8_t lead = bytes[at];
  if (lead < 0x80) return 1;
  int length = 0;
  uint8_t secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    const size_t index = at + size_t(i);
    if (index >= bytes.size()) return -i;
    const uint8_t byte = bytes[index];
    const bool fits = i == 1 ? byte >= secondLow && byte <= secondHigh : IsContinuation(byte);
    if (!fits) return -i;
  }
  return length;
}

}  // namespace

std::vector<uint8_t> GetBytes(std::string_view text) { return {text.begin(), text.end()}; }

std::optional<size_t> GetBytes(std::string_view text, std::span<uint8_t> buffer, size_t offset) {
  if (offset > buffer.size() || buffer.size() - offset < text.size()) return std::nullopt;
  if (!text.empty()) std::memcpy(buffer.data() + offset, text.data(), text.size());
  return text.size();
}

std::string GetString(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const int length = SequenceAt(bytes, at);
    if (length > 0) {
      text.append(reinterpret_cast<const char*>(bytes.data() + at), size_t(length));
      at += size_t(length);
    } else {
      text += kReplacement;
      at += size_t(-length);
    }
  }
  return text;
}

bool IsValidUtf8(std::span<const uint8_t> bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const int length = SequenceAt(bytes, at);
    if (length < 0) return false;
    at += size_t(length);
  }
  return true;
}

}  // namespace Vantor::C::Convert
