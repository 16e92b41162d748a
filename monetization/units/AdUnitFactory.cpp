/*
 * Turns a network and format pair into a new ad unit that carries the given id. CreateAdUnit lets
 * only interstitial and rewarded through and hands them to CreateAnyAdUnit, whose nested switch
 * picks the concrete class. Pairs that match no class fall out of the switches into one shared
 * error path that logs and answers null, so callers must check the result.
 */
#include "monetization/units/AdUnitFactory.h"

#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdmobAdUnit.h"
#include "monetization/units/ApplovinAdUnit.h"
#include "monetization/units/FairBidAdUnit.h"

namespace Vantor::Monetization {
namespace {

template <class Unit>
std::shared_ptr<AdUnit> Make(const std::string& id) {
  auto unit = std::make_shared<Unit>();
  unit->SetAdId(id);
  return unit;
}

template <class Banner>
std::shared_ptr<AdUnit> MakeBanner(const std::string& id, EBannerPosition position) {
  auto unit = std::make_shared<Banner>();
  unit->SetAdId(id);
  // position belongs to the banner classes, not to AdUnit, so it is set while the concrete type is
  // still known, before a Load can read it.
  unit->position = position;
  return unit;
}

std::shared_ptr<AdUnit> OutOfRange(EAdNetwork network, EAdUnitType type) {
  // Both enum values are logged as numbers, since either one may be what matched no case.
  VDebug::LogError("Specified argument was out of the range of valid values. (Parameter 'type') network " +
                       std::to_string(int(network)) + ", type " + std::to_string(int(type)),
                   AdStatic::DEBUG_CONTEXT);
  return nullptr;
}

}  // namespace

std::shared_ptr<AdUnit> AdUnitFactory::CreateAdUnit(EAdNetwork network, EAdUnitType type, const std::string& id) {
  if (type != EAdUnitType::Interstitial && type != EAdUnitType::Rewarded) return OutOfRange(network, type);
  return CreateAnyAdUnit(network, type, id);
}

std::shared_ptr<AdUnit> AdUnitFactory::CreateAnyAdUnit(EAdNetwork network, EAdUnitType type, const std::string& id,
                                                       EBannerPosition position) {
  switch (network) {
    case EAdNetwork::Admob:
      switch (type) {
        case EAdUnitType::Interstitial: return Make<AdmobInter>(id);
        case EAdUnitType::Rewarded: return Make<AdmobReward>(id);
        case EAdUnitType::AppOpen: return Make<AdmobAppOpen>(id);
        case EAdUnitType::Banner: return MakeBanner<AdmobBanner>(id, position);
      }
      break;
    case EAdNetwork::Applovin:
      switch (type) {
        case EAdUnitType::Interstitial: return Make<ApplovinInter>(id);
        case EAdUnitType::Rewarded: return Make<ApplovinReward>(id);
        case EAdUnitType::AppOpen: return Make<ApplovinAppOpen>(id);
        case EAdUnitType::Banner: return MakeBanner<ApplovinBanner>(id, position);
      }
      break;
    case EAdNetwork::Fairbid:
      switch (type) {
        case EAdUnitType::Interstitial: return Make<FairBidInter>(id);
        case EAdUnitType::Rewarded: return Make<FairBidReward>(id);
        case EAdUnitType::Banner: return MakeBanner<FairBidBanner>(id, position);
        // Leaves the inner switch and reaches OutOfRange below, so FairBid with AppOpen logs the
        // error and gives null.
        case EAdUnitType::AppOpen: break;
      }
      break;
  }
  return OutOfRange(network, type);
}

}  // namespace Vantor::Monetization
