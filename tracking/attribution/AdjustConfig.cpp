/*
 * Fills the attribution settings from their JSON asset and turns the two enums into text and back.
 * One table per enum serves both directions, so the names accepted in the asset are the names
 * later written to the log and passed to the tracker. Values that do not fit are reported on their
 * own field.
 */
#include "tracking/attribution/AdjustConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Vantor::Tracking {
namespace {

constexpr std::array<std::pair<AdjustEnvironment, std::string_view>, 2> kEnvironments{{
    {AdjustEnvironment::Sandbox, "Sandbox"},
    {AdjustEnvironment::Production, "Production"},
}};

constexpr std::array<std::pair<AdjustLogLevel, std::string_view>, 7> kLogLevels{{
    {AdjustLogLevel::Verbose, "Verbose"},
    {AdjustLogLevel::Debug, "Debug"},
    {AdjustLogLevel::Info, "Info"},
    {AdjustLogLevel::Warn, "Warn"},
    {AdjustLogLevel::Error, "Error"},
    {AdjustLogLevel::Assert, "Assert"},
    {AdjustLogLevel::Suppress, "Suppress"},
}};

// A value outside the table gives "?". The views point at string literals, so callers may keep
// them.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [item, name] : names)
    if (item == value) return name;
  return "?";
}

// Reads `key` as one of `names`; anything else is an error naming the field and what it takes.
template <class E, size_t N>
void ReadNamed(const eng::JsonReader& asset, std::string_view key, const std::array<std::pair<E, std::string_view>, N>& names,
               E& out) {
  // An absent field returns here with `out` untouched, so the member's default stands. The match
  // is exact, case included: "error" is refused where "Error" is taken, and `out` then also stays
  // as it was.
  std::string text;
  if (!asset.Read(key, text) || !asset.Field(key).Present()) return;
  for (const auto& [item, name] : names) {
    if (name != text) continue;
    out = item;
    return;
  }
  std::string expected;
  for (const auto& [item, name] : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
  asset.Field(key).Fail("expected one of " + expected + ", got \"" + text + "\"");
}

bool IsAppToken(const std::string& token) {
  // The cast matters because the character tests are undefined for a negative char.
  return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c));
         });
}

}  // namespace

std::string_view AdjustEnvironmentName(AdjustEnvironment environment) { return NameOf(kEnvironments, environment); }
std::string_view AdjustLogLevelName(AdjustLogLevel level) { return NameOf(kLogLevels, level); }

void AdjustConfig::Read(const eng::JsonReader& asset) {
  if (asset.Read("appTokenAndroid", appTokenAndroid) && asset.Field("appTokenAndroid").Present() &&
      !IsAppToken(appTokenAndroid))
    asset.Field("appTokenAndroid").Fail("expected 12 lower-case letters and digits");
  ReadNamed(asset, "environment", kEnvironments, environment);
  ReadNamed(asset, "logLevel", kLogLevels, logLevel);
}

}  // namespace Vantor::Tracking
