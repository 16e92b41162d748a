/*
 * Holds the advertising state shared by the whole process in one struct, reached through State(),
 * and attaches callbacks to ad units. The facade reads the last show time and the app-open block
 * from here and tells the listeners when an interstitial starts and ends. The chain setters go
 * through Store, or through IRewardedUnit for the claimed and skipped callbacks. Reset puts the
 * struct, the network flags and the unit timings back together.
 */
#include "monetization/AdStatic.h"

#include <limits>
#include <map>
#include <utility>

#include "engine/core/Time.h"
#include "framework/host/VDebug.h"
#include "monetization/clients/AdmobClient.h"
#include "monetization/units/AdUnit.h"
#include "monetization/units/AdUnitTimings.h"

namespace Vantor::Monetization {
namespace {

struct SharedState {
  bool isAdFullScreenShowing = false;
  // The lowest float keeps the first interstitial clear of the interval test, because adding any
  // ordinary interval still gives a time far in the past.
  float lastTimeShowAd = std::numeric_limits<float>::lowest();
  std::map<int, std::function<void(bool)>> adsShowingEvent;
  // Ids start at 1 because RegisterAdsShowingEvent answers 0 for an empty callback, so 0 never
  // names a listener.
  int nextListenerId = 1;
  bool isBlockAppOpen = false;
};

SharedState& State() {
  static SharedState state;
  return state;
}

// The member pointer picks which callback of the unit is replaced, so five setters share one null
// check.
AdUnit* Store(AdUnit* unit, std::function<void()> AdUnit::*slot, std::function<void()> callback) {
  if (unit) unit->*slot = std::move(callback);
  return unit;
}

}  // namespace

bool AdStatic::IsFullscreenAdShowing() { return State().isAdFullScreenShowing; }
void AdStatic::SetFullScreenAdShowing(bool isShowing) { State().isAdFullScreenShowing = isShowing; }
void AdStatic::SetTimeShowAds() { State().lastTimeShowAd = float(eng::Time::TimeSinceStart()); }
float AdStatic::GetLastTimeShowAds() { return State().lastTimeShowAd; }

int AdStatic::RegisterAdsShowingEvent(std::function<void(bool)> callback) {
  if (!callback) return 0;
  const int id = State().nextListenerId++;
  State().adsShowingEvent.emplace(id, std::move(callback));
  return id;
}

void AdStatic::UnRegisterAdsShowingEvent(int id) { State().adsShowingEvent.erase(id); }

// Listeners are told in the order they registered, since the map is sorted by rising id. One
// removed during the round is still called in that round, and one added during it waits for the
// next.
void AdStatic::InvokeAdsShowingEvent(bool isShowing) {
  // A copy: a listener may register or unregister while it is told.
  const auto listeners = State().adsShowingEvent;
  for (const auto& [id, listener] : listeners) listener(isShowing);
}

void AdStatic::BlockAppOpen(bool isBlock) {
  VDebug::Log(std::string("Block app open ads: ") + (isBlock ? "True" : "False"), DEBUG_CONTEXT);
  State().isBlockAppOpen = isBlock;
}

bool AdStatic::IsBlockingAppOpen() { return State().isBlockAppOpen; }

AdUnit* AdStatic::OnLoaded(AdUnit* unit, std::function<void()> callback) {
  return Store(unit, &AdUnit::loadedCallback, std::move(callback));
}
AdUnit* AdStatic::OnFailedToLoad(AdUnit* unit, std::function<void()> callback) {
  return Store(unit, &AdUnit::failedToLoadCallback, std::move(callback));
}
AdUnit* AdStatic::OnDisplayed(AdUnit* unit, std::function<void()> callback) {
  return Store(unit, &AdUnit::displayedCallback, std::move(callback));
}
AdUnit* AdStatic::OnFailedToDisplay(AdUnit* unit, std::function<void()> callback) {
  return Store(unit, &AdUnit::failedToDisplayCallback, std::move(callback));
}
AdUnit* AdStatic::OnClosed(AdUnit* unit, std::function<void()> callback) {
  return Store(unit, &AdUnit::closedCallback, std::move(callback));
}

// The cast gives null for a null unit as well as for a unit that is not rewarded; in both cases
// the callback is dropped and the unit passed back.
AdUnit* AdStatic::OnClaimed(AdUnit* unit, std::function<void()> callback) {
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetClaimedCallback(std::move(callback));
  return unit;
}

AdUnit* AdStatic::OnSkipped(AdUnit* unit, std::function<void()> callback) {
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetSkippedCallback(std::move(callback));
  return unit;
}

// Assigning a new SharedState also drops the listeners and restarts their ids at 1, so ids handed
// out earlier must not be used afterwards.
void AdStatic::Reset() {
  State() = SharedState{};
  IsApplovinInitialized = false;
  IsAdmobInitialized = false;
  IsFairBidInitialized = false;
  AdmobClient::ForgetInitialization();
  AdUnitTimings::Current() = AdUnitTimings{};
}

}  // namespace Vantor::Monetization
