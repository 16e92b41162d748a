#pragma once
// The game's single door to ads and remote values. Every request gets exactly one answer:
// an interstitial request always gets its close callback, a rewarded request its granted or
// failed callback, also when no ad can be shown.
#include <functional>
#include <string>

namespace nController {

class SdkBridge {
 public:
  using Callback = std::function<void()>;

  static void ShowInterstitial(Callback onClose, const std::string& position);
  static void ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position);
  // The remote value of `key`, or the empty text when it is not configured; `defaultValue` only
  // when the read itself fails.
  static std::string GetRemoteConfigData(const std::string& key, const std::string& defaultValue);
  static bool IsRewardAdsReady();
  // Wraps a callback so that only its first call gets through: an ad service that reports a
  // close twice still moves the game on once.
  static Callback Once(Callback callback);

  // Until the advertising and remote-configuration services are started, requests are answered
  // by these hooks (tests replace them). The defaults: interstitials close at once, rewarded
  // ads fail, remote reads fail so the fallback is used.
  struct Hooks {
    std::function<void(Callback onClose, const std::string& position)> showInterstitial;
    std::function<void(Callback onClaimed, Callback onFail, const std::string& position)> showRewarded;
    std::function<std::string(const std::string& key, const std::string& defaultValue)> getRemoteConfig;
    std::function<bool()> isRewardAdsReady;
  };
  static void SetHooks(Hooks hooks);
  static void ResetHooks();
};

}  // namespace nController
