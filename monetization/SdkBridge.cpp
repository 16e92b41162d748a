#include "monetization/SdkBridge.h"

#include <memory>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "tracking/remote/RemoteConfigControl.h"
#include "tracking/AdjustEventTracking.h"
#include "ui/notification/EventNotification.h"

namespace nController {
namespace {

using platform::AdFormat;
using platform::Services;

// The one answer of a rewarded request: the reward counts only when it was earned before the
// ad closed; everything else (a failure, a close without reward) is the failed answer.
struct RewardedRequest {
  SdkBridge::Callback onClaimed;
  SdkBridge::Callback onFail;
  bool earned = false;
  bool answered = false;

  void Answer(bool granted) {
    if (answered) return;
    answered = true;
    if (granted) {
      if (onClaimed) onClaimed();
      nTracker::AdjustEventTracking::OnRewardedAdsSuccess();
    } else if (onFail) {
      onFail();
    }
  }
};

}  // namespace

void SdkBridge::ShowInterstitial(Callback onClose, const std::string& position) {
  Callback close = Once(std::move(onClose));
  auto ads = Services::Current().ads;
  if (!ads->IsReady(AdFormat::Interstitial)) {
    eng::Log::Info("ShowInterstitial " + position + ": no ad ready, closed at once");
    close();
    return;
  }
  platform::AdShowCallbacks callbacks;
  callbacks.onFailedToShow = [close](const std::string&) { close(); };
  callbacks.onClosed = close;
  ads->ShowInterstitial(position, std::move(callbacks));
}

void SdkBridge::ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position) {
  auto ads = Services::Current().ads;
  if (!ads->IsReady(AdFormat::Rewarded)) {
    eng::Log::Info(nUI::nNotification::EventNotification::kAdsNotAvailable);
    nUI::nNotification::EventNotification::TriggerAdsNotAvailable();  // the player is told too
    if (onClaimeFail) onClaimeFail();
    return;
  }
  auto request = std::make_shared<RewardedRequest>();
  request->onClaimed = std::move(onClaimed);
  request->onFail = std::move(onClaimeFail);
  platform::AdShowCallbacks callbacks;
  callbacks.onRewardEarned = [request] { request->earned = true; };
  callbacks.onClosed = [request] { request->Answer(request->earned); };
  callbacks.onFailedToShow = [request](const std::string&) { request->Answer(false); };
  ads->ShowRewarded(position, std::move(callbacks));
}

std::string SdkBridge::GetRemoteConfigData(const std::string& key, const std::string& defaultValue) {
  // The caller's fallback answers only when the service cannot be read at all; an absent key
  // answers the empty text, which callers take as "not configured".
  auto remote = Services::Current().remoteConfig;
  if (!remote->Value(key)) return defaultValue;
  return nTracker::RemoteConfigControl::GetData(key, "");
}

bool SdkBridge::IsRewardAdsReady() {
  auto ads = Services::Current().ads;
  return ads->IsReady(AdFormat::Rewarded);
}

void SdkBridge::LogEventFirebase(const std::string& eventName) {
  auto analytics = Services::Current().analytics;
  analytics->LogEvent({eventName, {}});
}

bool SdkBridge::CheckInternet() {
  auto network = Services::Current().network;
  return network->CurrentReachability() != platform::Reachability::NotReachable;
}

SdkBridge::Callback SdkBridge::Once(Callback callback) {
  auto called = std::make_shared<bool>(false);
  return [called, callback = std::move(callback)] {
    if (*called) return;
    *called = true;
    if (callback) callback();
  };
}

}  // namespace nController
