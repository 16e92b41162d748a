#pragma once
// The checks the analytics service makes on what it collects; a record that breaks one is
// dropped there, so the stand-in reports it here. Each fault names the field it is about.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnalyticsService.h"

namespace platform {

struct AnalyticsLimits {
  static constexpr size_t kNameLength = 40;        // event and parameter names
  static constexpr size_t kParameters = 25;        // per event
  static constexpr size_t kTextValue = 100;        // characters of a parameter's text value
  static constexpr size_t kPropertyName = 24;      // user-property names
  static constexpr size_t kPropertyValue = 36;     // characters of a user-property value
  static constexpr std::string_view kReservedPrefixes[] = {"firebase_", "google_", "ga_"};
};

// Empty when the event passes; otherwise one line per fault, such as
// `event "level_start": parameters[2] "1st": must start with a letter`.
std::vector<std::string> CheckAnalyticsEvent(const AnalyticsEvent& event);
std::vector<std::string> CheckUserProperty(const std::string& name, const std::string& value);

// Characters of UTF-8 text (a malformed byte counts as one).
size_t CountCharacters(std::string_view text);

}  // namespace platform
