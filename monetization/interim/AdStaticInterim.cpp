// Stand-in for the shared advertising state while it is being written (see
// monetization/CMakeLists.txt): the flags and the chain setters, without the units behind them.
#include <limits>
#include <map>

#include "engine/core/Time.h"
#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {
namespace {
// All the state sits in one struct, so Reset can replace it as a whole and a field added here is
// reset too.
struct State {
  bool fullScreen = false;
  // The lowest float makes the time since the last ad enormous until a first ad is recorded.
  float lastTimeShowAd = std::numeric_limits<float>::lowest();
  bool blockAppOpen = false;
  int nextListener = 1;
  std::map<int, std::function<void(bool)>> listeners;
};
State state;

// The member pointer selects which callback of the unit is set. Each slot holds one callback, so a
// new one replaces the old. The unit is returned even when null, so calls can be nested without a
// check.
AdUnit* Store(AdUnit* unit, std::function<void()> AdUnit::*slot, std::function<void()> callback) {
  if (unit) unit->*slot = std::move(callback);
  return unit;
}
}  // namespace

bool AdStatic::IsFullscreenAdShowing() { return state.fullScreen; }
void AdStatic::SetFullScreenAdShowing(bool isShowing) { state.fullScreen = isShowing; }
void AdStatic::SetTimeShowAds() { state.lastTimeShowAd = float(eng::Time::TimeSinceStart()); }
float AdStatic::GetLastTimeShowAds() { return state.lastTimeShowAd; }

int AdStatic::RegisterAdsShowingEvent(std::function<void(bool)> callback) {
  const int id = state.nextListener++;
  state.listeners[id] = std::move(callback);
  return id;
}
// An unknown or already removed id is ignored.
void AdStatic::UnRegisterAdsShowingEvent(int id) { state.listeners.erase(id); }
void AdStatic::InvokeAdsShowingEvent(bool isShowing) {
  // Iterates over a copy, so a listener may register or unregister during the call. One removed
  // meanwhile is still called this time; one added waits for the next event.
  auto listeners = state.listeners;
  for (auto& [id, listener] : listeners)
    if (listener) listener(isShowing);
}

void AdStatic::BlockAppOpen(bool isBlock) {
  VDebug::Log(std::string("Block app open ads: ") + (isBlock ? "True" : "False"), DEBUG_CONTEXT);
  // A plain flag, not a count: after two blocks, a single unblock lifts both.
  state.blockAppOpen = isBlock;
}
bool AdStatic::IsBlockingAppOpen() { return state.blockAppOpen; }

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
AdUnit* AdStatic::OnClaimed(AdUnit* unit, std::function<void()> callback) {
  // The cast gives null for a null unit or one without rewards; the callback is then dropped and
  // the unit returned as it came.
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetClaimedCallback(std::move(callback));
  return unit;
}
AdUnit* AdStatic::OnSkipped(AdUnit* unit, std::function<void()> callback) {
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetSkippedCallback(std::move(callback));
  return unit;
}

void AdStatic::Reset() {
  // Drops the listeners and restarts the ids at 1, so an id from before a reset must not be used
  // afterwards: it could remove a newer listener.
  state = State{};
  IsApplovinInitialized = IsAdmobInitialized = IsFairBidInitialized = false;
}

}  // namespace Vantor::Monetization
