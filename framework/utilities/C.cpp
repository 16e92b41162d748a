/*
 * Builds display strings: colours as hexadecimal text, rich-text tags, and shortened whole
 * numbers. A colour goes through HexBytes, and the result feeds the text form of TextColor. The
 * numeric ToAlphabet hands its decimal text to the string overload, which picks the suffix by
 * counting digits, so numbers longer than the integer types hold work too. No state is kept
 * between calls.
 */
#include "framework/utilities/C.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>

#include "framework/utilities/Math.h"

namespace Vantor::C {

namespace {

// RoundToInt saturates and turns NaN into 0, so the clamp gets a usable int for any input. The
// 0..255 limit also keeps "%02X" at two digits, which is all that the buffer in HexBytes has room
// for.
int ChannelByte(float channel) { return std::clamp(Math::RoundToInt(channel * 255.0f), 0, 255); }

std::string HexBytes(std::initializer_list<float> channels) {
  std::string text = "#";
  for (float channel : channels) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", ChannelByte(channel));
    text += pair;
  }
  return text;
}

bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The suffix for a number of `digitCount` digits (at least 4); empty past the last letter pair.
std::string AlphabetSuffix(size_t digitCount) {
  if (digitCount <= 6) return "K";
  if (digitCount <= 9) return "M";
  if (digitCount <= 12) return "B";
  if (digitCount <= 15) return "T";
  // Each letter pair covers three digit counts, so each first letter covers 78: 16 to 18 digits
  // give AA, 19 gives AB, 94 gives BA. ZZ ends at 2043 digits.
  const size_t first = (digitCount - 16) / 78;
  const size_t second = (digitCount - 16) / 3 - 26 * first;
  if (first >= 26) return {};
  return {char('A' + first), char('A' + second)};
}

// `hundredths` / 100 in its shortest form: 100 -> "1", 150 -> "1.5", 1234 -> "12.34".
std::string HundredthsText(int hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const int fraction = hundredths % 100;
  if (fraction == 0) return text;
  text += '.';
  // The tens digit is written even when it is 0: 1205 must give "12.05", not "12.5".
  text += char('0' + fraction / 10);
  if (fraction % 10 != 0) text += char('0' + fraction % 10);
  return text;
}

}  // namespace

std::string ToHtmlStringRGB(const eng::Color& color) { return HexBytes({color.r, color.g, color.b}); }
std::string ToHtmlStringRGBA(const eng::Color& color) { return HexBytes({color.r, color.g, color.b, color.a}); }

std::string TextBold(std::string_view text) { return "<b>" + std::string(text) + "</b>"; }
std::string TextItalic(std::string_view text) { return "<i>" + std::string(text) + "</i>"; }
std::string TextSize(std::string_view text, int size) {
  return "<size=" + std::to_string(size) + ">" + std::string(text) + "</size>";
}
std::string TextColor(std::string_view text, std::string_view color) {
  const std::string prefix = color.find('#') == std::string_view::npos ? "#" : "";
  return "<color=" + prefix + std::string(color) + ">" + std::string(text) + "</color>";
}
std::string TextColor(std::string_view text, const eng::Color& color) { return TextColor(text, ToHtmlStringRGBA(color)); }

std::string ToAlphabet(long long number) { return ToAlphabet(std::string_view(std::to_string(number))); }

std::string ToAlphabet(std::string_view number) {
  number = number.substr(0, number.find('.'));
  if (!IsWholeNumber(number)) return std::string(number);
  const bool negative = number.front() == '-';
  const std::string_view digits = negative ? number.substr(1) : number;
  if (digits.size() <= 3) return std::string(number);
  const std::string suffix = AlphabetSuffix(digits.size());
  if (suffix.empty()) return std::string(number);
  // One to three digits stand before the decimal point: 123456 has 3, so the head is "12345" and
  // the text "123.45K". With at least four digits here, the two decimals exist.
  const size_t leading = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  const std::string_view head = digits.substr(0, leading + 2);  // five digits at most
  int hundredths = 0;
  std::from_chars(head.data(), head.data() + head.size(), hundredths);
  return (negative ? "-" : "") + HundredthsText(hundredths) + suffix;
}

}  // namespace Vantor::C
