/*
 * Checks event and user-property names and values against AnalyticsLimits and returns the faults
 * as text. NameFault and ValueFault each give one reason, or an empty string for a pass, and Add
 * turns a reason into a line prefixed with its field. The checks keep no state and go on after a
 * fault, so one call can report several.
 */
#include "platform/local/AnalyticsRules.h"

#include <algorithm>

namespace platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameCharacter(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Why `name` is not a valid name of at most `limit` characters; empty when it is.
std::string NameFault(std::string_view name, size_t limit) {
  // Comes first because front() below needs a non-empty name.
  if (name.empty()) return "must not be empty";
  if (name.size() > limit) return "longer than " + std::to_string(limit) + " characters";
  if (!IsAsciiLetter(name.front())) return "must start with a letter";
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return "only letters, digits and underscores are allowed";
  // The match is case-sensitive and needs the whole prefix: "ga_level" is refused, while
  // "game_start" and "GA_level" pass.
  for (std::string_view prefix : AnalyticsLimits::kReservedPrefixes)
    if (name.starts_with(prefix)) return "the prefix \"" + std::string(prefix) + "\" is reserved";
  return {};
}

std::string ValueFault(std::string_view value, size_t limit) {
  // Counts characters rather than bytes, so 100 two-byte letters still fit a limit of 100.
  if (CountCharacters(value) > limit) return "value longer than " + std::to_string(limit) + " characters";
  return {};
}

void Add(std::vector<std::string>& faults, const std::string& field, const std::string& fault) {
  if (!fault.empty()) faults.push_back(field + ": " + fault);
}

}  // namespace

size_t CountCharacters(std::string_view text) {
  // Continuation bytes (10xxxxxx) belong to the character before them.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // For "é", bytes C3 A9, the mask gives C0 and 80, so only the first byte counts.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::vector<std::string> CheckAnalyticsEvent(const AnalyticsEvent& event) {
  std::vector<std::string> faults;
  const std::string where = "event \"" + event.name + "\"";
  Add(faults, where + ": name", NameFault(event.name, AnalyticsLimits::kNameLength));
  // Too many parameters add a single fault; the loop below still checks every one, including those
  // past the limit.
  if (event.parameters.size() > AnalyticsLimits::kParameters)
    faults.push_back(where + ": " + std::to_string(event.parameters.size()) + " parameters, at most " +
                     std::to_string(AnalyticsLimits::kParameters) + " are kept");
  for (size_t i = 0; i < event.parameters.size(); ++i) {
    const auto& [key, value] = event.parameters[i];
    const std::string field = where + ": parameters[" + std::to_string(i) + "] \"" + key + "\"";
    // Name and value are checked separately, so one parameter can add two lines.
    Add(faults, field, NameFault(key, AnalyticsLimits::kNameLength));
    Add(faults, field, ValueFault(value, AnalyticsLimits::kTextValue));
  }
  return faults;
}

std::vector<std::string> CheckUserProperty(const std::string& name, const std::string& value) {
  std::vector<std::string> faults;
  const std::string field = "user property \"" + name + "\"";
  Add(faults, field, NameFault(name, AnalyticsLimits::kPropertyName));
  Add(faults, field, ValueFault(value, AnalyticsLimits::kPropertyValue));
  return faults;
}

}  // namespace platform
