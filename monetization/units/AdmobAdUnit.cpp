/*
 * Adds what AdMob units do differently from the shared full-screen and banner templates: app-open
 * ads expire, interstitials get an extra close callback, and banners rebuild their view and retry
 * failed loads on a timer.
 */
#include "monetization/units/AdmobAdUnit.h"

#include "framework/host/App.h"
#include "framework/utilities/C.h"
#include "monetization/units/AdUnitTimings.h"

namespace Vantor::Monetization {

void AdmobAdUnit::ReportPaid(const platform::AdRevenue& revenue, const std::string& format) {
  TrackRevenue("ADMOB", revenue.valueUsd, "Admob", Id(), format, "");
}

void AdmobInter::ResetChainCallback() {
  FullScreenAdUnit::ResetChainCallback();
  // Show clears this too, so it must be set after Show.
  completedCallback = nullptr;
}

void AdmobInter::OnClosedByPlayer() { C::CallActionClean(completedCallback); }

bool AdmobAppOpen::IsReady() {
  return FullScreenAdUnit::IsReady() && AdUnitTimings::Current().wallClock() < _expireTime;
}

void AdmobAppOpen::OnNetworkLoaded() {
  // Set before the base call, because the loaded callback may ask IsReady at once.
  _expireTime = AdUnitTimings::Current().wallClock().AddSeconds(AdUnitTimings::Current().appOpenExpirySeconds);
  FullScreenAdUnit::OnNetworkLoaded();
}

AdmobBanner::~AdmobBanner() {
  // The pending retry captures a bare this, so it must not outlive the banner.
  if (_reload) _reload->Cancel();
}

void AdmobBanner::Load() {
  if (!IsValid()) return;
  // Without a view IsReady answers false until the new one loads.
  if (HasView()) Destroy();
  platform::AdRequestExtras extras;
  if (isCollapsible) extras["collapsible"] = position == EBannerPosition::Top ? "top" : "bottom";
  RequestLoad(extras, NetworkPosition(), /*replaceWaitingLoad=*/true);
}

void AdmobBanner::ShowImpl() { ShowView(); }

// Retries after a pause, at most one retry pending; the unit's retry gap may stretch it further.
void AdmobBanner::OnNetworkFailedToLoad(const std::string& error) {
  BannerAdUnit::OnNetworkFailedToLoad(error);
  if (_reload) _reload->Cancel();
  _reload.reset();
  if (!App::IsInitialized()) return;
  _reload = App::Delay(AdUnitTimings::Current().bannerReloadSeconds, [this] {
    _reload.reset();
    Load();
  }, {}, false, true);
}

}  // namespace Vantor::Monetization
