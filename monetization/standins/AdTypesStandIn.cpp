// Compiled only while monetization/AdTypes.cpp is missing (see README.md here).
#include "monetization/AdTypes.h"

namespace Vantor::Monetization {

// The switch has no default, so compilers can warn when a new enumerator lacks its text.
std::string ToString(EAdNetwork network) {
  switch (network) {
    case EAdNetwork::Applovin: return "Applovin";
    case EAdNetwork::Admob: return "Admob";
    case EAdNetwork::Fairbid: return "Fairbid";
  }
  return "Unknown";
}

std::string ToString(EAdUnitType type) {
  switch (type) {
    case EAdUnitType::Banner: return "Banner";
    case EAdUnitType::Interstitial: return "Interstitial";
    case EAdUnitType::Rewarded: return "Rewarded";
    case EAdUnitType::AppOpen: return "AppOpen";
  }
  // Reached only by a value outside the enumerators listed above, such as one cast from an
  // integer.
  return "Unknown";
}

}  // namespace Vantor::Monetization
