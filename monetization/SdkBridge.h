#pragma once
// The game's single door to ads and remote values, over the ad, remote-configuration,
// analytics and network services of the installed bundle (platform/Services.h). Every request
// gets exactly one answer: an interstitial request always gets its close callback, a rewarded
// request either its granted or its failed callback, also when no ad can be shown and also
// when the ad service reports a close or a failure more than once.
#include <functional>
#include <string>

namespace nController {

class SdkBridge {
 public:
  using Callback = std::function<void()>;

  // Shows an interstitial when one is ready; onClose runs once the ad has closed or failed, or
  // at once when none is ready.
  static void ShowInterstitial(Callback onClose, const std::string& position);
  // Shows a rewarded ad. onClaimed runs once the reward was earned and the ad closed (and counts
  // the rewarded ad for attribution); onClaimeFail runs at once when no ad is ready ("ADS not
  // available!" in the log), or when the ad fails or is closed before the reward was earned.
  static void ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position);
  // The remote value of `key`, or the empty text when it is not configured; `defaultValue` only
  // when the remote configuration cannot be read at all.
  static std::string GetRemoteConfigData(const std::string& key, const std::string& defaultValue);
  static bool IsRewardAdsReady();
  // A parameterless analytics event.
  static void LogEventFirebase(const std::string& eventName);
  // True unless the system reports the network as not reachable.
  static bool CheckInternet();
  // Wraps a callback so that only its first call gets through: an ad service that reports a
  // close twice still moves the game on once.
  static Callback Once(Callback callback);
};

}  // namespace nController
