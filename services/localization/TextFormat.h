#pragma once
// Numbered placeholders in translated texts: "{0}", "{1}", ... stand for inserted values, and
// "{{" and "}}" for a literal brace. A text with any other use of braces, or with a placeholder
// beyond the given values, cannot be formatted: the caller shows it as it is.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nLocalization {

struct FormatFault {
  std::string why;  // "no value for {2}", "a stray brace at character 7"
};

std::variant<std::string, FormatFault> FormatPlaceholders(std::string_view text, const std::vector<std::string>& values);

}  // namespace nLocalization
