/*
 * Reads the ads, consent and seed settings from JSON into LocalServiceOptions. Ads are nested: a
 * network name, then a format name, then the behaviour fields, which are written straight into the
 * entry for that pair. Problems are reported through the reader at the field concerned, and a
 * value that is missing or refused leaves the option as it was. An unknown network or format is
 * skipped and its siblings are still read.
 */
#include "platform/local/LocalAdSections.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/JsonRead.h"
#include "platform/ServicesFile.h"

namespace platform {
namespace {

// Ten minutes, 600000 ms: the upper bound given for both load and show latency.
constexpr int kMaxLatencyMs = 10 * 60 * 1000;

// An empty `network` stands for "all"; it is passed on as it is to pick the entry, not expanded
// into one entry per network.
struct NetworkKey {
  std::string_view name;
  std::optional<AdNetworkKind> network;
};
constexpr NetworkKey kNetworks[] = {
    {"all", std::nullopt},
    {"admob", AdNetworkKind::Admob},
    {"applovin", AdNetworkKind::Applovin},
    {"fairbid", AdNetworkKind::Fairbid},
};

struct FormatKey {
  std::string_view name;
  std::optional<AdFormat> format;
};
constexpr FormatKey kFormats[] = {
    {"all", std::nullopt},
    {"interstitial", AdFormat::Interstitial},
    {"rewarded", AdFormat::Rewarded},
    {"banner", AdFormat::Banner},
    {"app_open", AdFormat::AppOpen},
};

// Exact, case-sensitive match, so "AdMob" is not found. The result points into the static table,
// or is null for an unknown name.
template <class Key, size_t N>
const Key* Find(const Key (&keys)[N], std::string_view name) {
  for (const Key& key : keys)
    if (key.name == name) return &key;
  return nullptr;
}

// A written 0 sets `out` while a missing field does not touch it, so "never" stays distinct from
// "not given".
void ReadShare(const eng::JsonReader& entry, std::string_view key, std::optional<double>& out) {
  const eng::JsonReader field = entry.Field(key);
  if (!field.Present()) return;
  if (auto share = field.Number(0, 1)) out = *share;
}

void ReadLatency(const eng::JsonReader& entry, std::string_view key, std::optional<int>& out) {
  const eng::JsonReader field = entry.Field(key);
  if (!field.Present()) return;
  if (auto ms = field.Int(0, kMaxLatencyMs)) out = *ms;
}

// Checks the shape only: "XYZ" passes, "usd" and "US" do not.
bool IsCurrencyCode(const std::string& code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

void ReadEntry(const eng::JsonReader& entry, AdBehaviourEntry& out) {
  if (!entry.ExpectObject()) return;
  // One unknown field drops the whole entry, so a misspelt key never leaves it half applied.
  if (!OnlyKnownFields(entry, {"fill_rate", "load_latency_ms", "show_latency_ms", "load_fail_rate", "show_fail_rate",
                          "never_close_rate", "revenue_micros", "currency"}))
    return;
  ReadShare(entry, "fill_rate", out.fillRate);
  ReadShare(entry, "load_fail_rate", out.loadFailRate);
  ReadShare(entry, "show_fail_rate", out.showFailRate);
  ReadShare(entry, "never_close_rate", out.neverCloseRate);
  ReadLatency(entry, "load_latency_ms", out.loadLatencyMs);
  ReadLatency(entry, "show_latency_ms", out.showLatencyMs);
  if (const eng::JsonReader micros = entry.Field("revenue_micros"); micros.Present())
    if (auto value = micros.Int(0)) out.revenueMicros = *value;
  if (const eng::JsonReader currency = entry.Field("currency"); currency.Present())
    if (auto code = currency.String()) {
      if (IsCurrencyCode(*code))
        out.currency = *code;
      else
        currency.Fail("expected a three-letter currency code in capitals, got \"" + *code + "\"");
    }
}

void ReadNetwork(const eng::JsonReader& network, std::optional<AdNetworkKind> kind, LocalAdOptions& ads) {
  if (!network.ExpectObject()) return;
  for (const auto& [name, value] : network.Value()->items()) {
    const FormatKey* format = Find(kFormats, name);
    if (!format) {
      network.Field(name).Fail("unknown format, expected all, interstitial, rewarded, banner or app_open");
      continue;
    }
    // Entry gives a reference into `ads`, so the fields land there without a copy back.
    ReadEntry(network.Field(name), ads.Entry(kind, format->format));
  }
}

}  // namespace

// `section` must already hold an object: unlike ReadNetwork, nothing here checks that before
// Value() is dereferenced.
void ReadAdsSection(const eng::JsonReader& section, LocalServiceOptions& options, std::vector<std::string>&) {
  for (const auto& [name, value] : section.Value()->items()) {
    const NetworkKey* network = Find(kNetworks, name);
    if (!network) {
      section.Field(name).Fail("unknown network, expected all, admob, applovin or fairbid");
      continue;
    }
    ReadNetwork(section.Field(name), network->network, options.ads);
  }
}

void ReadConsentSection(const eng::JsonReader& section, LocalServiceOptions& options, std::vector<std::string>&) {
  if (!OnlyKnownFields(section, {"required", "answer"})) return;
  section.Read("required", options.consent.required);
  std::string answer;
  // Without the Present check, a missing answer would reach the comparisons below as empty text
  // and be reported as wrong.
  if (!section.Read("answer", answer) || !section.Field("answer").Present()) return;
  if (answer == "consent")
    options.consent.answer = ConsentMode::Consent;
  else if (answer == "refuse")
    options.consent.answer = ConsentMode::Refuse;
  else if (answer == "ask")
    options.consent.answer = ConsentMode::Ask;
  else
    section.Field("answer").Fail("expected consent, refuse or ask, got \"" + answer + "\"");
}

void ReadSeed(const eng::JsonReader& value, LocalServiceOptions& options) {
  // Read as a floating-point number, hence the whole-number test: 7.5 floors to 7, differs and is
  // refused. The upper bound is the largest 32-bit unsigned value, so the cast below cannot
  // overflow.
  const auto number = value.Number(0, 4294967295.0);
  if (!number) return;
  if (std::floor(*number) != *number) {
    value.Fail("expected a whole number from 0 to 4294967295, got " + value.Value()->dump());
    return;
  }
  options.seed = std::uint32_t(*number);
}

}  // namespace platform
