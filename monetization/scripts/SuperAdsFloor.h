#pragma once
// One price floor: a group of interstitial or rewarded units (any networks) of which `cache`
// should hold a loaded ad. A load pass retries each failing unit until the pass's end time or
// until the floor is full; the units themselves space their retries out.
#include <memory>
#include <string>
#include <vector>

#include "monetization/scripts/AdsUnitScriptBase.h"
#include "monetization/scripts/SuperAdsData.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

class SuperAdsFloorBase : public std::enable_shared_from_this<SuperAdsFloorBase> {
 public:
  virtual ~SuperAdsFloorBase() = default;

  SuperAdsFloorBase& SetData(SuperAdsFloorData data);
  SuperAdsFloorBase& SetAdUnitType(EAdUnitType type);
  // Creates one unit per unit record, in order; false (logged) when one cannot be made, and
  // then the floor holds none.
  bool Init();

  bool IsAdsReady() const;
  // At least `cache` of the units are ready.
  bool IsFullCache() const;
  // Loads the units that are not ready, one after another, retrying a failed one at once,
  // until the floor is full or `duration` seconds of real time have passed.
  void LoadAdsInDuration(float duration);

  int FloorIndex() const { return _floorIndex; }
  int Cache() const { return _cache; }
  EAdUnitType Type() const { return _type; }
  const std::vector<std::shared_ptr<AdUnit>>& Units() const { return adUnits; }
  // The first ready unit in unit order; null when none is.
  AdUnit* FirstReadyUnit() const;

 private:
  void LoadUnit(const std::shared_ptr<AdUnit>& unit, double endTime);

  SuperAdsFloorData _data;
  int _cache = 0;
  int _floorIndex = 0;
  EAdUnitType _type = EAdUnitType::Interstitial;
  std::vector<std::shared_ptr<AdUnit>> adUnits;
};

class SuperAdsFloorInterstitial : public SuperAdsFloorBase {
 public:
  static constexpr EAdUnitType kType = EAdUnitType::Interstitial;
  // Shows the first ready unit; the close answers the caller.
  void Show(AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer, const std::string& position);
};

class SuperAdsFloorRewarded : public SuperAdsFloorBase {
 public:
  static constexpr EAdUnitType kType = EAdUnitType::Rewarded;
  // Shows the first ready unit; the claim, a skip, a failure or a close without a claim
  // answers the caller.
  void Show(AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer, const std::string& position);
};

}  // namespace Vantor::Monetization
