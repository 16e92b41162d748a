// Stand-in for the ad unit base while it is being written (see monetization/CMakeLists.txt):
// Show and the one-frame-later close, without any "ad_track" record.
#include "framework/host/App.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {
AdUnit* AdUnit::Show() {
  ResetChainCallback();
  if (IsValid() && IsReady())
    ShowImpl();
  else
    InvokeClose();
  return this;
}

AdUnit* AdUnit::Show(const std::string& position) {
  cachePosition = position;
  return Show();
}

void AdUnit::ResetChainCallback() {
  loadedCallback = nullptr;
  failedToLoadCallback = nullptr;
  failedToDisplayCallback = nullptr;
  closedCallback = nullptr;
}

void AdUnit::InvokeClose() {
  // The callback is read a frame later, so one chained right after Show is reached.
  Vantor::App::StartRoutine([](AdUnit* unit) -> eng::Routine {
    co_await eng::NextFrame();
    auto callback = std::move(unit->closedCallback);
    unit->closedCallback = nullptr;
    if (callback) callback();
  }(this));
}

void AdUnit::TrackEventRequestsAds() {}
void AdUnit::TrackEventLoadedAds() {}
void AdUnit::TrackEventFailedToLoadAds() {}
void AdUnit::TrackEventShowAds(const std::string&) {}
void AdUnit::TrackEventShowAdsFailNotReady() {}
void AdUnit::TrackEventShowAdsFail(const std::string&, const std::string&, const std::string&) {}
void AdUnit::TrackEventClickAds(const std::string&, const std::string&) {}

}  // namespace Vantor::Monetization
