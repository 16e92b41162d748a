/*
 * Gives printable names to ad formats and networks, and looks up an analytics event's parameters
 * by key.
 */
#include "platform/AdNetworkService.h"
#include "platform/AdService.h"
#include "platform/AnalyticsService.h"

namespace platform {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
  }
  // Reached by a value with no case above, such as an integer cast to the enum.
  return "Unknown";
}

const char* ToString(AdNetworkKind network) {
  switch (network) {
    case AdNetworkKind::Applovin: return "Applovin";
    case AdNetworkKind::Admob: return "Admob";
    case AdNetworkKind::Fairbid: return "Fairbid";
  }
  return "Unknown";
}

std::string AnalyticsEvent::Parameter(const std::string& key) const {
  for (auto& [k, v] : parameters)
    if (k == key) return v;
  // A missing key reads the same as one stored with empty text.
  return {};
}

}  // namespace platform
