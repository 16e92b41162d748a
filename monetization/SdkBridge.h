#pragma once
// The game's single door to ads and remote values. Ads go through the advertising facade
// (Vantor::Monetization::Advertising) with the game's own rules on top: no interstitial before
// the remotely configured level, the text "ADS not available!" when no rewarded ad is ready, and
// an attribution count for every rewarded ad that paid out. Every request gets exactly one
// answer: an interstitial request its close callback, a rewarded request either its granted or
// its failed callback, also when the facade refuses the ad and also when an answer is reported
// more than once.
#include <functional>
#include <string>

namespace nController {

class SdkBridge {
 public:
  using Callback = std::function<void()>;

  // The stored zero-based level index plus 1.
  static int GetLevel();
  // Always true: the facade decides at show time.
  static bool IsInterstitialReady() { return true; }
  static bool IsRewardedReady() { return true; }
  // Whether the facade has a rewarded ad ready.
  static bool IsRewardAdsReady();
  // A full-screen ad is on screen: its close is sure to come (the unit ends a show that never
  // closes after its show timeout), so a caller waiting for it keeps waiting.
  static bool IsFullScreenAdShowing();

  // From the level RemoteConfigControl::minLevelShowForceAds on, asks the facade for an
  // interstitial at `position`; onClose runs once the ad has closed, or at once when the facade
  // refuses it. Below that level: "Show Inter Fail: level smaller min level show inter" and
  // onClose at once.
  static void ShowInterstitial(Callback onClose, const std::string& position);
  // Shows a rewarded ad. onClaimed runs once the reward was earned and the ad closed (and counts
  // the rewarded ad for attribution); onClaimeFail runs at once when no ad is ready (after the
  // notification "ADS not available!"), or when the ad fails or is closed before the reward.
  static void ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position);
  // A rewarded ad for a reward with no failure path of its own (the boosters): onClaimed as
  // above; whenever the request pays nothing (no ad ready, the ad failed to show, or it was
  // closed before the reward) the player is told "ADS not available!", once per request.
  static void ShowRewardedOrTell(Callback onClaimed, const std::string& position);
  // The remote value of `key`, or the empty text when it is not configured; `defaultValue` only
  // when the remote configuration cannot be read at all.
  static std::string GetRemoteConfigData(const std::string& key, const std::string& defaultValue);
  // A parameterless analytics event.
  static void LogEventFirebase(const std::string& eventName);
  // True unless the system reports the network as not reachable.
  static bool CheckInternet();
  // Wraps a callback so that only its first call gets through: an answer reported twice still
  // moves the game on once.
  static Callback Once(Callback callback);
};

}  // namespace nController
