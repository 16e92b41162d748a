#pragma once
// The process-wide advertising state and the shared operations every ad unit uses: the
// networks' readiness flags, the full-screen flag, the last time an ad showed (for the
// interval between full-screen ads), the ads-showing listeners, the app-open block, and the
// chain setters that attach one-shot callbacks to a unit after its Show. Main thread.
#include <functional>


namespace Vantor::Monetization {

class AdUnit;

class AdStatic {
 public:
  static constexpr const char* DEBUG_CONTEXT = "Advertising";

  static inline bool IsApplovinInitialized = false;
  static inline bool IsAdmobInitialized = false;
  static inline bool IsFairBidInitialized = false;

  static bool IsFullscreenAdShowing();
  static void SetFullScreenAdShowing(bool isShowing);
  // _lastTimeShowAd = the engine's game time now.
  static void SetTimeShowAds();
  static float GetLastTimeShowAds();

  // Listeners told true when the facade is about to show an interstitial and false when it closes.
  static int RegisterAdsShowingEvent(std::function<void(bool)> callback);
  static void UnRegisterAdsShowingEvent(int id);
  static void InvokeAdsShowingEvent(bool isShowing);

  // Logs "Block app open ads: True|False", then sets the block.
  static void BlockAppOpen(bool isBlock);
  static bool IsBlockingAppOpen();

  // Chain setters: store `callback` as the unit's one-shot callback (replacing an earlier one)
  // and answer the same unit; a null unit answers null.
  static AdUnit* OnLoaded(AdUnit* unit, std::function<void()> callback);
  static AdUnit* OnFailedToLoad(AdUnit* unit, std::function<void()> callback);
  static AdUnit* OnDisplayed(AdUnit* unit, std::function<void()> callback);
  static AdUnit* OnFailedToDisplay(AdUnit* unit, std::function<void()> callback);
  static AdUnit* OnClosed(AdUnit* unit, std::function<void()> callback);
  // Only on rewarded units (any network); other units are left as they are.
  static AdUnit* OnClaimed(AdUnit* unit, std::function<void()> callback);
  static AdUnit* OnSkipped(AdUnit* unit, std::function<void()> callback);

  // Back to a fresh process (tests, the process reset).
  static void Reset();
};

}  // namespace Vantor::Monetization
