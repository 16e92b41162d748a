#pragma once
// Creates ad units at run time (the price-floor scripts' floors) and from the authored ad
// settings. The units live for the process: their network subscriptions are never removed.
#include <memory>
#include <string>

#include "monetization/AdTypes.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

class AdUnitFactory {
 public:
  // A new unit of the class for (network, type), interstitial or rewarded only, with `id`;
  // another type answers null with the error "type" out of range logged (never throws).
  static std::shared_ptr<AdUnit> CreateAdUnit(EAdNetwork network, EAdUnitType type, const std::string& id);
  // Any of the eleven unit classes (banners and app-open included), for the authored settings;
  // null (logged) for a pair without a class (FairBid app-open).
  static std::shared_ptr<AdUnit> CreateAnyAdUnit(EAdNetwork network, EAdUnitType type, const std::string& id,
                                                 EBannerPosition position = EBannerPosition::Bottom);
};

}  // namespace Vantor::Monetization
