/*
 * Answers ad requests where there is no ad service, calling back before each method returns. An
 * interstitial reports itself loaded and then closes at once, so a flow that waits for the close
 * goes on; the other formats fail to load or to show. Nothing is remembered between calls, so a
 * show never depends on an earlier load.
 */
#include "engine/core/Log.h"
#include "platform/LocalServices.h"

namespace platform {

void LocalAds::Load(AdFormat format, AdLoadCallbacks callbacks) {
  if (format == AdFormat::Interstitial) {
    if (callbacks.onLoaded) callbacks.onLoaded();
    return;
  }
  eng::Log::Info(std::string("Load ") + ToString(format) + ": no ad service", "Advertising");
  if (callbacks.onFailedToLoad) callbacks.onFailedToLoad("no ad service");
}

void LocalAds::ShowInterstitial(const std::string& placement, AdShowCallbacks callbacks) {
  eng::Log::Info("ShowInterstitial " + placement + ": no ad service, closed at once");
  // The only callback made: no report of a shown ad precedes the close.
  if (callbacks.onClosed) callbacks.onClosed();
}

void LocalAds::ShowRewarded(const std::string& placement, AdShowCallbacks callbacks) {
  eng::Log::Info("ShowRewarded " + placement + ": no ad service, failed");
  if (callbacks.onFailedToShow) callbacks.onFailedToShow("ad_not_ready");
}

void LocalAds::ShowAppOpen(AdShowCallbacks callbacks) {
  eng::Log::Info("ShowAppOpen: no ad service", "Advertising");
  if (callbacks.onFailedToShow) callbacks.onFailedToShow("ad_not_ready");
}

void LocalAds::ShowBanner(BannerPosition, AdShowCallbacks callbacks) {
  eng::Log::Info("ShowBanner: no ad service", "Advertising");
  if (callbacks.onFailedToShow) callbacks.onFailedToShow("ad_not_ready");
}

}  // namespace platform
