/*
 * Builds the result in one pass from left to right, turning numbered placeholders into values and
 * doubled braces into single ones, and stops with a fault at the first brace that fits neither
 * form.
 */
#include "services/localization/TextFormat.h"

namespace nLocalization {
namespace {

constexpr size_t kMaxIndexDigits = 4;  // far beyond any text's values; keeps the index in range

FormatFault StrayBrace(size_t at) { return {"a stray brace at character " + std::to_string(at + 1)}; }

}  // namespace

std::variant<std::string, FormatFault> FormatPlaceholders(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return StrayBrace(i);
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t end = i + 1;
    size_t index = 0;
    // For "{12}" at i = 0, end stops at 3 with index 12. A fifth digit is left standing where '}'
    // must be, so the brace counts as stray.
    while (end < text.size() && end - i - 1 < kMaxIndexDigits && text[end] >= '0' && text[end] <= '9')
      index = index * 10 + static_cast<size_t>(text[end++] - '0');
    if (end == i + 1 || end >= text.size() || text[end] != '}') return StrayBrace(i);
    if (index >= values.size()) return FormatFault{"no value for {" + std::to_string(index) + "}"};
    // Inserted values are not scanned again, so braces inside them stay.
    out += values[index];
    i = end;
  }
  return out;
}

}  // namespace nLocalization
