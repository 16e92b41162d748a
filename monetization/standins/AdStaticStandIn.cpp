// Compiled only while monetization/AdStatic.cpp is missing (see README.md here).
#include <cfloat>
#include <map>

#include "engine/core/Time.h"
#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {
namespace {

struct State {
  bool fullScreen = false;
  // The lowest float makes the time since the last show huge before any ad was shown, so a minimum
  // gap counts as passed.
  float lastTimeShowAd = -FLT_MAX;
  bool blockAppOpen = false;
  int nextListener = 1;
  std::map<int, std::function<void(bool)>> listeners;
};

State& S() {
  // Built on the first call, so it can be used whatever the order in which other files' globals
  // are initialised.
  static State state;
  return state;
}

}  // namespace

bool AdStatic::IsFullscreenAdShowing() { return S().fullScreen; }
void AdStatic::SetFullScreenAdShowing(bool isShowing) { S().fullScreen = isShowing; }
void AdStatic::SetTimeShowAds() { S().lastTimeShowAd = float(eng::Time::TimeSinceStart()); }
float AdStatic::GetLastTimeShowAds() { return S().lastTimeShowAd; }

int AdStatic::RegisterAdsShowingEvent(std::function<void(bool)> callback) {
  // Ids start at 1 and are not reused until Reset, so removing one listener cannot hit a later
  // one.
  const int id = S().nextListener++;
  S().listeners[id] = std::move(callback);
  return id;
}
void AdStatic::UnRegisterAdsShowingEvent(int id) { S().listeners.erase(id); }
void AdStatic::InvokeAdsShowingEvent(bool isShowing) {
  // Iterates over a copy, so a callback may register or unregister listeners. One added during the
  // round waits for the next, and one removed during it is still called. The map runs them in
  // order of registration.
  const auto listeners = S().listeners;
  for (const auto& [id, callback] : listeners) callback(isShowing);
}

void AdStatic::BlockAppOpen(bool isBlock) {
  VDebug::Log(std::string("Block app open ads: ") + (isBlock ? "True" : "False"), DEBUG_CONTEXT);
  S().blockAppOpen = isBlock;
}
bool AdStatic::IsBlockingAppOpen() { return S().blockAppOpen; }

AdUnit* AdStatic::OnLoaded(AdUnit* unit, std::function<void()> callback) {
  // A null unit is passed through, so a chain of these setters needs no check between its links. A
  // second call replaces the earlier callback.
  if (unit) unit->loadedCallback = std::move(callback);
  return unit;
}
AdUnit* AdStatic::OnFailedToLoad(AdUnit* unit, std::function<void()> callback) {
  if (unit) unit->failedToLoadCallback = std::move(callback);
  return unit;
}
AdUnit* AdStatic::OnDisplayed(AdUnit* unit, std::function<void()> callback) {
  if (unit) unit->displayedCallback = std::move(callback);
  return unit;
}
AdUnit* AdStatic::OnFailedToDisplay(AdUnit* unit, std::function<void()> callback) {
  if (unit) unit->failedToDisplayCallback = std::move(callback);
  return unit;
}
AdUnit* AdStatic::OnClosed(AdUnit* unit, std::function<void()> callback) {
  if (unit) unit->closedCallback = std::move(callback);
  return unit;
}
AdUnit* AdStatic::OnClaimed(AdUnit* unit, std::function<void()> callback) {
  // The cast yields null for a null unit and for one without the rewarded interface; the callback
  // is then dropped and the chain goes on.
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetClaimedCallback(std::move(callback));
  return unit;
}
AdUnit* AdStatic::OnSkipped(AdUnit* unit, std::function<void()> callback) {
  if (auto* rewarded = dynamic_cast<IRewardedUnit*>(unit)) rewarded->SetSkippedCallback(std::move(callback));
  return unit;
}

void AdStatic::Reset() {
  // Assigning a fresh state also drops the listeners and restarts the ids at 1. The initialised
  // flags live outside State and are cleared separately.
  S() = State{};
  IsApplovinInitialized = IsAdmobInitialized = IsFairBidInitialized = false;
}

}  // namespace Vantor::Monetization
