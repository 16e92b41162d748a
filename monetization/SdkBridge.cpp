#include "monetization/SdkBridge.h"

#include <memory>

#include "engine/core/Log.h"

namespace nController {
namespace {

SdkBridge::Hooks DefaultHooks() {
  SdkBridge::Hooks hooks;
  hooks.showInterstitial = [](SdkBridge::Callback onClose, const std::string& position) {
    eng::Log::Info("ShowInterstitial " + position + ": no ad service, closed at once");
    if (onClose) onClose();
  };
  hooks.showRewarded = [](SdkBridge::Callback, SdkBridge::Callback onFail, const std::string& position) {
    eng::Log::Info("ShowRewarded " + position + ": no ad service, failed");
    if (onFail) onFail();
  };
  hooks.getRemoteConfig = [](const std::string&, const std::string& defaultValue) { return defaultValue; };
  hooks.isRewardAdsReady = [] { return false; };
  return hooks;
}

SdkBridge::Hooks& Current() {
  static SdkBridge::Hooks hooks = DefaultHooks();
  return hooks;
}

}  // namespace

void SdkBridge::ShowInterstitial(Callback onClose, const std::string& position) {
  Current().showInterstitial(std::move(onClose), position);
}

void SdkBridge::ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position) {
  Current().showRewarded(std::move(onClaimed), std::move(onClaimeFail), position);
}

std::string SdkBridge::GetRemoteConfigData(const std::string& key, const std::string& defaultValue) {
  return Current().getRemoteConfig(key, defaultValue);
}

bool SdkBridge::IsRewardAdsReady() { return Current().isRewardAdsReady(); }

SdkBridge::Callback SdkBridge::Once(Callback callback) {
  auto called = std::make_shared<bool>(false);
  return [called, callback = std::move(callback)] {
    if (*called) return;
    *called = true;
    if (callback) callback();
  };
}

void SdkBridge::SetHooks(Hooks hooks) {
  Hooks defaults = DefaultHooks();
  if (!hooks.showInterstitial) hooks.showInterstitial = defaults.showInterstitial;
  if (!hooks.showRewarded) hooks.showRewarded = defaults.showRewarded;
  if (!hooks.getRemoteConfig) hooks.getRemoteConfig = defaults.getRemoteConfig;
  if (!hooks.isRewardAdsReady) hooks.isRewardAdsReady = defaults.isRewardAdsReady;
  Current() = std::move(hooks);
}

void SdkBridge::ResetHooks() { Current() = DefaultHooks(); }

}  // namespace nController
