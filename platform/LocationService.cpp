/*
 * Turns the body of a geolocation answer into either a lower-case country code or a fault text.
 * The two-letter test is shared with the services file, which applies it to its configured
 * country.
 */
#include "platform/LocationService.h"

#include <algorithm>

#include "engine/core/JsonRead.h"

namespace platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

}  // namespace

bool IsCountryCode(std::string_view code) { return code.size() == 2 && std::all_of(code.begin(), code.end(), IsAsciiLetter); }

CountryAnswer ReadCountryAnswer(std::string_view body) {
  const eng::JsonDocument document = eng::ParseJson(body);
  if (!document) return {std::nullopt, document.error};
  const eng::JsonReader answer(*document.value);
  if (!answer.ExpectObject()) return {std::nullopt, answer.Error()};
  const eng::JsonReader field = answer.Field("country");
  const std::optional<std::string> country = field.String();
  if (!country) return {std::nullopt, answer.Error()};
  if (!IsCountryCode(*country)) {
    // Failing through the field's reader puts the field's name into the message; the text is then
    // picked up from the root reader.
    field.Fail("expected a two-letter country code, got \"" + *country + "\"");
    return {std::nullopt, answer.Error()};
  }
  return {Lower(*country), {}};
}

}  // namespace platform
