#pragma once
// One ad network's SDK as the game's ad units see it: bring the network up, load an ad for a
// unit id, ask whether it is ready, show it, and for banners keep one view per unit id. Every
// result arrives through the callbacks of the call, on the main thread, in a later frame (never
// inside the call that asked for it). Three networks are modelled, each behind this interface:
// AdMob, AppLovin MAX and FairBid (`Services::admob`, `applovin`, `fairbid`).
//
//   auto admob = platform::Services::Current().admob;
//   admob->Load(AdFormat::Interstitial, "unit-id", {}, {.onLoaded = ..., .onFailedToLoad = ...});
//   if (admob->IsReady(AdFormat::Interstitial, "unit-id")) admob->Show(AdFormat::Interstitial, "unit-id", "placement", callbacks);
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AdService.h"

namespace platform {

// Same order and values as the game's network enumeration.
enum class AdNetworkKind { Applovin = 0, Admob = 1, Fairbid = 2 };
const char* ToString(AdNetworkKind network);

// What a client passes when it brings its network up.
struct AdNetworkInitOptions {
  std::string sdkKey;                     // AppLovin MAX: the SDK key (never logged)
  bool ageRestrictedUser = false;         // AppLovin MAX
  std::vector<std::string> testDeviceIds; // AdMob: test devices (when test mode is on)
};

// How the network reports its start-up: `ready` false is AdMob's "completed without a status"
// (the client retries); AppLovin MAX and FairBid answer true or never.
using AdNetworkInitDone = std::function<void(bool ready)>;

// Extras of one load request, such as {"collapsible": "bottom"} for an AdMob banner or
// {"adaptive_banner": "true"} for an AppLovin MAX banner.
using AdRequestExtras = std::map<std::string, std::string>;

class AdNetworkService {
 public:
  virtual ~AdNetworkService() = default;

  virtual AdNetworkKind Kind() const = 0;

  // Brings the network up; `onDone` once it answers (may be never, see AdNetworkInitDone).
  virtual void Initialize(const AdNetworkInitOptions& options, AdNetworkInitDone onDone) = 0;

  // Requests an ad for `unitId`; the answer comes later through `callbacks`. For a banner the
  // load creates (or replaces) the unit's view at `position`; a loaded banner view is shown at
  // once unless hidden.
  virtual void Load(AdFormat format, const std::string& unitId, const AdRequestExtras& extras,
                    AdLoadCallbacks callbacks, BannerPosition position = BannerPosition::Bottom) = 0;
  // Whether a loaded ad for `unitId` can be shown now (banner: a view exists).
  virtual bool IsReady(AdFormat format, const std::string& unitId) = 0;
  // Shows the loaded full-screen ad of `unitId` (interstitial, rewarded, app-open). The ad is
  // used up by the show: a later show needs a new load. The callbacks report the ad's life on
  // screen; a paid impression arrives through `onPaid`.
  virtual void Show(AdFormat format, const std::string& unitId, const std::string& placement,
                    AdShowCallbacks callbacks) = 0;

  // Banners: one view per unit id. Show and hide keep the view; destroy releases it.
  // `callbacks` of ShowBanner report clicks, expansion (onDisplayed), collapse (onClosed) and revenue.
  virtual void ShowBanner(const std::string& unitId, AdShowCallbacks callbacks) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;
  virtual void DestroyBanner(const std::string& unitId) = 0;
  // The banner view's height in pixels, 0 without a view or while hidden.
  virtual float BannerHeight(const std::string& unitId) = 0;

  // The caller stopped waiting for the ad it showed for `unitId` (its own time limit ran out):
  // the network takes the ad off the screen and raises no more of its callbacks.
  virtual void AbandonShow(AdFormat /*format*/, const std::string& /*unitId*/) {}
};

}  // namespace platform
