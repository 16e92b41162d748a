#pragma once
// The services file's sections of the stand-in ad networks and consent platform:
//
//   "ads": {"all" | "admob" | "applovin" | "fairbid":
//             {"all" | "interstitial" | "rewarded" | "banner" | "app_open":
//                {"fill_rate": 0.9, "load_latency_ms": 800, "show_latency_ms": 200,
//                 "load_fail_rate": 0.1, "show_fail_rate": 0.05, "never_close_rate": 0,
//                 "revenue_micros": 1500, "currency": "USD"}}},
//   "consent": {"required": true, "answer": "consent" | "refuse" | "ask"},
//   "seed": 42
//
// Faults are recorded on the reader, named by their field ("ads.admob.rewarded.fill_rate:
// expected a number from 0 to 1, got 1.5").
#include <string>
#include <vector>

#include "platform/Services.h"

namespace eng {
class JsonReader;
}

namespace platform {

void ReadAdsSection(const eng::JsonReader& section, LocalServiceOptions& options, std::vector<std::string>& notes);
void ReadConsentSection(const eng::JsonReader& section, LocalServiceOptions& options, std::vector<std::string>& notes);
// The top-level "seed": a whole number from 0 to 4294967295.
void ReadSeed(const eng::JsonReader& value, LocalServiceOptions& options);

}  // namespace platform
