/*
 * Turns the network and format enumerations into text.
 */
#include "monetization/AdTypes.h"

namespace Vantor::Monetization {

std::string ToString(EAdNetwork network) {
  switch (network) {
    case EAdNetwork::Applovin: return "Applovin";
    case EAdNetwork::Admob: return "Admob";
    case EAdNetwork::Fairbid: return "Fairbid";
  }
  // Reached only by a value outside the enumerators, which comes out as its number: 7 gives "7".
  // Leaving out a default label lets compilers warn about an unhandled new enumerator.
  return std::to_string(int(network));
}

std::string ToString(EAdUnitType type) {
  switch (type) {
    case EAdUnitType::Banner: return "Banner";
    case EAdUnitType::Interstitial: return "Interstitial";
    case EAdUnitType::Rewarded: return "Rewarded";
    case EAdUnitType::AppOpen: return "AppOpen";
  }
  return std::to_string(int(type));
}

}  // namespace Vantor::Monetization
