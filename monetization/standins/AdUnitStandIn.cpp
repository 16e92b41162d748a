// Compiled only while monetization/units/AdUnit.cpp is missing (see README.md here).
#include "engine/core/Routine.h"
#include "framework/host/App.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {
// The tests' units override Show and close by themselves; this base close is the plain one
// frame later of the unit library, without its guards.
namespace {

eng::Routine CloseNextFrame(AdUnit* unit) {
  co_await eng::NextFrame();
  auto closed = std::move(unit->closedCallback);
  unit->closedCallback = nullptr;
  if (closed) closed();
}

}  // namespace

AdUnit* AdUnit::Show() {
  ResetChainCallback();
  InvokeClose();
  return this;
}

AdUnit* AdUnit::Show(const std::string& position) {
  cachePosition = position;
  return Show();
}

void AdUnit::ResetChainCallback() {
  loadedCallback = failedToLoadCallback = failedToDisplayCallback = closedCallback = nullptr;
}

void AdUnit::InvokeClose() { App::StartRoutine(CloseNextFrame(this)); }

void AdUnit::TrackEventRequestsAds() {}
void AdUnit::TrackEventLoadedAds() {}
void AdUnit::TrackEventFailedToLoadAds() {}
void AdUnit::TrackEventShowAds(const std::string&) {}
void AdUnit::TrackEventShowAdsFailNotReady() {}
void AdUnit::TrackEventShowAdsFail(const std::string&, const std::string&, const std::string&) {}
void AdUnit::TrackEventClickAds(const std::string&, const std::string&) {}

}  // namespace Vantor::Monetization
