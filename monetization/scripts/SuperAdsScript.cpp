/*
 * Serves an ad format from several floors plus one fallback unit. Init starts a routine that waits
 * for the remote configuration and the location, builds the floors from the country's record and
 * then starts the repeating load passes; LoadAds touches only the fallback. Show goes through
 * ShowAfter, which picks the ad once the delay is over. The set-up and load routines hold the
 * script weakly while they wait, whereas a show holds it strongly. A shared_ptr must own the
 * script before Init or Show, since both take pointers to it from itself.
 */
#include "monetization/scripts/SuperAdsScript.h"

#include "framework/host/RoutineWaits.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "framework/network/LocationSystem.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

template <class TFloor>
void SuperAdsScriptBase<TFloor>::Init(float checkInterval) {
  // The base Init runs on each call, so a later call still passes on its interval; the flag below
  // guards only the floor set-up.
  AdsUnitScriptBase::Init(checkInterval);
  if (setUpStarted_) return;
  setUpStarted_ = true;
  RunRoutine(SetUp(weak_from_this()));
}

template <class TFloor>
void SuperAdsScriptBase<TFloor>::LoadAds() {
  if (fallbackAdUnit && !fallbackAdUnit->IsReady()) fallbackAdUnit->Load();
}

template <class TFloor>
bool SuperAdsScriptBase<TFloor>::IsAdsReady() {
  for (const auto& floor : floors)
    if (floor->IsAdsReady()) return true;
  return fallbackAdUnit && fallbackAdUnit->IsReady();
}

template <class TFloor>
eng::Routine SuperAdsScriptBase<TFloor>::SetUp(std::weak_ptr<AdsUnitScriptBase> script) {
  // Both conditions must hold in the same check, and there is no time limit. The weak pointer lets
  // the script be destroyed during the wait.
  co_await eng::WaitUntil([] { return Static::IsRemoteConfigFetch.load() && LocationSystem::IsGetLocationSuccess(); });
  auto living = std::static_pointer_cast<SuperAdsScriptBase>(script.lock());
  if (!living || !living->BuildFloors()) co_return;
  // The passes hold the script weakly: started from here, they end when it goes.
  RunRoutine(LoadPasses(script));
}

template <class TFloor>
bool SuperAdsScriptBase<TFloor>::BuildFloors() {
  // A non-empty remote text replaces the whole authored table, not single countries. False leaves
  // the floors as they were and starts no load passes.
  const std::string typeName = ToString(AdUnitType);
  if (remoteConfigScript && !remoteConfigScript->Value().empty()) {
    SuperAdDataRead read = ParseSuperAdData(remoteConfigScript->Value());
    if (!read.data) {
      VDebug::LogError("Super-Ads-Script " + typeName + ": remote floors unreadable, fallback only: " + read.error,
                       AdStatic::DEBUG_CONTEXT);
      return false;
    }
    _dataByCountry = std::move(*read.data);
  }
  const std::string& country = LocationSystem::CountryCode();
  _scriptData = _dataByCountry.GetMyScriptData(country);
  VDebug::Log("Super-Ads-Script " + typeName + ": " + country, AdStatic::DEBUG_CONTEXT);
  if (_scriptData->floors.empty()) return false;
  std::vector<std::shared_ptr<TFloor>> built;
  for (const SuperAdsFloorData& record : _scriptData->floors) {
    auto floor = std::make_shared<TFloor>();
    floor->SetData(record).SetAdUnitType(AdUnitType);
    // One floor that cannot start rejects the whole set. Building into a local list keeps a
    // half-built set out of IsAdsReady and ShowAfter.
    if (!floor->Init()) return false;
    built.push_back(std::move(floor));
  }
  floors = std::move(built);
  _loadDurationTime = float(_scriptData->loadDurationTime);
  _loadIntervalTime = float(_scriptData->intervalTime);
  return true;
}

template <class TFloor>
eng::Routine SuperAdsScriptBase<TFloor>::LoadPasses(std::weak_ptr<AdsUnitScriptBase> script) {
  for (;;) {
    float interval = 0;
    {
      // The inner scope drops the strong pointer before the wait; held across it, the pointer
      // would keep the script alive for good.
      auto living = std::static_pointer_cast<SuperAdsScriptBase>(script.lock());
      if (!living) co_return;
      living->LoadPass();
      interval = living->_loadIntervalTime;
    }
    // A zero or negative interval still yields for one frame, otherwise the loop would never give
    // control back.
    if (interval > 0)
      co_await Vantor::Routine::WaitFor(interval);
    else
      co_await eng::NextFrame();
  }
}

template <class TFloor>
void SuperAdsScriptBase<TFloor>::LoadPass() {
  // Skips only a floor that is both ready and full, so one with a ready ad and room in its cache
  // goes on loading.
  for (const auto& floor : floors)
    if (!floor->IsAdsReady() || !floor->IsFullCache()) floor->LoadAdsInDuration(_loadDurationTime);
}

template <class TFloor>
eng::Routine SuperAdsScriptBase<TFloor>::ShowAfter(std::shared_ptr<SuperAdsScriptBase> self, Callback onDisplayed,
                                                   std::shared_ptr<ShowAnswer> answer, float delay,
                                                   std::string position) {
  // Readiness is tested after the delay, because an ad may expire or arrive meanwhile. The
  // position is taken by value since the caller's string may be gone by then.
  co_await Vantor::Routine::WaitFor(delay);
  for (const auto& floor : self->floors) {
    if (!floor->IsAdsReady()) continue;
    floor->Show(std::move(onDisplayed), std::move(answer), position);
    co_return;
  }
  if (self->fallbackAdUnit && self->fallbackAdUnit->IsReady()) {
    self->ShowFallback(std::move(onDisplayed), std::move(answer), position);
    co_return;
  }
  // Nothing ready any more (it was when the facade asked): the caller still gets its answer.
  VDebug::LogWarning("Super-Ads-Script " + ToString(AdUnitType) + ": no ad ready at show time",
                     AdStatic::DEBUG_CONTEXT);
  if (AdUnitType == EAdUnitType::Rewarded)
    answer->Fail();
  else
    answer->Close();
}

template <class TFloor>
void SuperAdsScriptBase<TFloor>::ShowFallback(Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                                              const std::string& position) {
  // The reload is kept for a later answer, so it holds the script weakly and does not extend its
  // life.
  std::weak_ptr<AdsUnitScriptBase> weak = weak_from_this();
  auto reload = [weak] {
    if (auto script = weak.lock()) script->LoadAds();
  };
  // Show comes before the callbacks are attached, because AdUnit::Show empties the unit's callback
  // slots.
  AdUnit* unit = fallbackAdUnit->Show(position);
  if constexpr (AdUnitType == EAdUnitType::Rewarded)
    AttachRewardedAnswers(unit, std::move(onDisplayed), std::move(answer), reload);
  else
    AttachInterstitialAnswers(unit, std::move(onDisplayed), std::move(answer), reload);
}

// The member templates are defined only in this file, so another floor type needs its line here
// and a matching extern line in the header.
template class SuperAdsScriptBase<SuperAdsFloorInterstitial>;
template class SuperAdsScriptBase<SuperAdsFloorRewarded>;

void SuperAdsScriptInterstitial::Show(Callback onDisplayed, Callback onClose, float delay,
                                      const std::string& position) {
  auto self = std::static_pointer_cast<SuperAdsScriptBase>(shared_from_this());
  RunRoutine(ShowAfter(std::move(self), std::move(onDisplayed), ShowAnswer::ForClose(std::move(onClose)), delay,
                        position));
}

void SuperAdsScriptRewarded::Show(Callback onDisplayed, Callback onClaimFail, Callback onClaimed, float delay,
                                  const std::string& position) {
  auto self = std::static_pointer_cast<SuperAdsScriptBase>(shared_from_this());
  // ForReward takes the claimed callback first, the reverse of this method's parameters. Both have
  // the same type, so a swap would compile.
  RunRoutine(ShowAfter(std::move(self), std::move(onDisplayed),
                        ShowAnswer::ForReward(std::move(onClaimed), std::move(onClaimFail)), delay, position));
}

}  // namespace Vantor::Monetization
