#pragma once
// What the ad networks share (AdNetworkService.h): the four ad formats, the banner's side, the
// callbacks a network raises while an ad loads or is on screen and the revenue it reports for
// each paid impression. All calls and callbacks happen on the main thread.
#include <functional>
#include <string>

namespace platform {

// Same order and values as the game's ad-unit types (the names also go to analytics as text).
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
const char* ToString(AdFormat format);

enum class BannerPosition { Bottom = 0, Top = 1 };

// What a network reports for one paid impression.
struct AdRevenue {
  std::string platform;          // the client that served it: "ADMOB" or "APPLOVIN"
  std::string network;           // the network that filled it ("Admob", or what mediation names)
  std::string unitId;            // the ad unit id
  std::string format;            // "Interstitial", "Rewarded_Video", "Banner" or "Open_Ad"
  std::string placement;         // the placement the ad was shown for
  std::string networkPlacement;  // the mediated network's own placement id (may be empty)
  double valueUsd = 0;
  std::string currency = "USD";  // the currency of the value, as the network reports it
};

struct AdLoadCallbacks {
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
};

// Callbacks of one shown ad. Any may be empty. A network may raise them in any order and more
// than once; callers that need exactly one answer guard themselves (see SdkBridge).
struct AdShowCallbacks {
  std::function<void()> onDisplayed;
  std::function<void(const std::string& error)> onFailedToShow;
  std::function<void()> onClicked;
  std::function<void()> onRewardEarned;  // rewarded ads only
  std::function<void()> onClosed;
  std::function<void(const AdRevenue&)> onPaid;
};

}  // namespace platform
