/*
 * Creates the units of one price floor, loads them until enough are ready and shows the first
 * ready one. SetData and SetAdUnitType must come before Init, which builds the units from both.
 * LoadAdsInDuration then starts a pass in which each failed load calls LoadUnit again. The floor
 * must be owned by a shared_ptr, because the retry finds it through weak_from_this and does
 * nothing if that is empty.
 */
#include "monetization/scripts/SuperAdsFloor.h"

#include "engine/core/Time.h"
#include "framework/host/VDebug.h"
#include "monetization/AdAssets.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

SuperAdsFloorBase& SuperAdsFloorBase::SetData(SuperAdsFloorData data) {
  _data = std::move(data);
  return *this;
}

SuperAdsFloorBase& SuperAdsFloorBase::SetAdUnitType(EAdUnitType type) {
  _type = type;
  return *this;
}

bool SuperAdsFloorBase::Init() {
  _floorIndex = _data.floorIndex;
  _cache = _data.cache;
  std::vector<std::shared_ptr<AdUnit>> units;
  for (const SuperAdsUnitData& record : _data.units) {
    auto unit = AdAssets::MakeUnit(record.network, _type, record.id);
    if (!unit) {
      VDebug::LogError("Floor " + std::to_string(_floorIndex) + ": no " + ToString(_type) + " unit for network " +
                           ToString(record.network),
                       AdStatic::DEBUG_CONTEXT);
      // One bad record empties the floor, including units left from an earlier Init.
      adUnits.clear();
      return false;
    }
    units.push_back(std::move(unit));
  }
  adUnits = std::move(units);
  return true;
}

bool SuperAdsFloorBase::IsAdsReady() const { return FirstReadyUnit() != nullptr; }

bool SuperAdsFloorBase::IsFullCache() const {
  int ready = 0;
  for (const auto& unit : adUnits)
    if (unit->IsReady()) ++ready;
  // With a cache of 2, one ready unit is not enough. A cache of 0 is full at once, so nothing
  // loads; one above the unit count is never full, and only the end time stops the retries.
  return ready >= _cache;
}

AdUnit* SuperAdsFloorBase::FirstReadyUnit() const {
  for (const auto& unit : adUnits)
    if (unit->IsReady()) return unit.get();
  return nullptr;
}

void SuperAdsFloorBase::LoadAdsInDuration(float duration) {
  if (IsFullCache()) return;
  // The end time is fixed once for the pass, so retries do not extend it: started at 100 with 10
  // seconds, a failure at 108 loads again and one at 111 does not.
  const double endTime = eng::Time::UnscaledTime() + duration;
  for (const auto& unit : adUnits) LoadUnit(unit, endTime);
}

void SuperAdsFloorBase::LoadUnit(const std::shared_ptr<AdUnit>& unit, double endTime) {
  // Tested again on each retry, since another unit may have filled the floor meanwhile.
  if (IsFullCache() || eng::Time::UnscaledTime() >= endTime || unit->IsReady()) return;
  unit->Load();
  // Units answer a load later, never inside Load(), so the callback set now is the one reached.
  std::weak_ptr<SuperAdsFloorBase> floor = weak_from_this();
  // The unit stores this callback, so capturing it strongly would make it keep itself alive.
  std::weak_ptr<AdUnit> weakUnit = unit;
  AdStatic::OnFailedToLoad(unit.get(), [floor, weakUnit, endTime] {
    auto living = floor.lock();
    auto failed = weakUnit.lock();
    if (living && failed) living->LoadUnit(failed, endTime);
  });
}

void SuperAdsFloorInterstitial::Show(AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                                     const std::string& position) {
  AdUnit* ready = FirstReadyUnit();
  if (!ready) {
    answer->Close();
    return;
  }
  // No afterClose is given, so the close does not reload the unit; a later load pass does.
  AttachInterstitialAnswers(ready->Show(position), std::move(onDisplayed), std::move(answer));
}

void SuperAdsFloorRewarded::Show(AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                                 const std::string& position) {
  AdUnit* ready = FirstReadyUnit();
  if (!ready) {
    answer->Fail();
    return;
  }
  AttachRewardedAnswers(ready->Show(position), std::move(onDisplayed), std::move(answer));
}

}  // namespace Vantor::Monetization
