// Compiled only while monetization/units/AdUnitFactory.cpp is missing (see README.md
// here). The facade's tests install their own unit maker (AdAssets::SetUnitMaker).
#include "monetization/units/AdUnitFactory.h"

namespace Vantor::Monetization {

std::shared_ptr<AdUnit> AdUnitFactory::CreateAdUnit(EAdNetwork, EAdUnitType, const std::string&) { return nullptr; }

std::shared_ptr<AdUnit> AdUnitFactory::CreateAnyAdUnit(EAdNetwork, EAdUnitType, const std::string&, EBannerPosition) {
  return nullptr;
}

}  // namespace Vantor::Monetization
