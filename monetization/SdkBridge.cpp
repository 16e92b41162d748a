/*
 * Puts the game's rules between its screens and the advertising facade, and reads remote values,
 * analytics and reachability from the platform services. An interstitial request passes the level
 * check and then goes to the facade with a close callback guarded by Once. Both rewarded variants
 * meet in RequestRewarded, which either refuses at once or hands the facade two callbacks sharing
 * one RewardedRequest. That shared object lets the first answer win and silences later ones.
 */
#include "monetization/SdkBridge.h"

#include <memory>

#include "engine/core/Log.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"
#include "tracking/AdjustEventTracking.h"
#include "tracking/remote/RemoteConfigControl.h"
#include "ui/notification/EventNotification.h"

namespace nController {
namespace {

using Vantor::Monetization::Advertising;

void TellAdsNotAvailable() {
  eng::Log::Info(nUI::nNotification::EventNotification::kAdsNotAvailable);
  nUI::nNotification::EventNotification::TriggerAdsNotAvailable();
}

// The one answer of a rewarded request: the first of the granted and failed answers wins.
struct RewardedRequest {
  SdkBridge::Callback onClaimed;
  SdkBridge::Callback onFail;
  bool tellFailure = false;  // a shown ad that pays nothing is told to the player
  bool answered = false;

  void Claimed() {
    if (answered) return;
    // Set before the callback runs, so an answer reported from inside onClaimed is already
    // ignored.
    answered = true;
    if (onClaimed) onClaimed();
    nTracker::AdjustEventTracking::OnRewardedAdsSuccess();
  }
  void Failed() {
    if (answered) return;
    answered = true;
    // The player is told before onFail runs, and only if the request asked for it.
    if (tellFailure) TellAdsNotAvailable();
    if (onFail) onFail();
  }
};

void RequestRewarded(SdkBridge::Callback onClaimed, SdkBridge::Callback onFail, const std::string& position,
                     bool tellFailure) {
  // With no ad ready the player is told whatever tellFailure says; the flag matters only for a
  // request that reached the facade.
  if (!Advertising::CanShowRewarded()) {
    TellAdsNotAvailable();
    if (onFail) onFail();
    return;
  }
  // Both callbacks own the request together, so it lives until the last of them is released and a
  // late second answer still finds the answered flag.
  auto request = std::make_shared<RewardedRequest>();
  request->onClaimed = std::move(onClaimed);
  request->onFail = std::move(onFail);
  request->tellFailure = tellFailure;
  Advertising::ShowRewardedAd(
      nullptr, [request] { request->Claimed(); }, [request] { request->Failed(); }, 0, position);
}

}  // namespace

int SdkBridge::GetLevel() { return PersistentData::PlayingLevel().Value() + 1; }

bool SdkBridge::IsRewardAdsReady() { return Advertising::CanShowRewarded(); }

bool SdkBridge::IsFullScreenAdShowing() { return Vantor::Monetization::AdStatic::IsFullscreenAdShowing(); }

void SdkBridge::ShowInterstitial(Callback onClose, const std::string& position) {
  Callback close = Once(std::move(onClose));
  // With a minimum of 3, stored index 1 is level 2 and closes at once, while index 2 is level 3
  // and goes to the facade.
  if (GetLevel() < nTracker::RemoteConfigControl::minLevelShowForceAds) {
    eng::Log::Info("Show Inter Fail: level smaller min level show inter");
    close();
    return;
  }
  Advertising::ShowInterstitialAd(nullptr, close, 0, position);
}

void SdkBridge::ShowRewarded(Callback onClaimed, Callback onClaimeFail, const std::string& position) {
  RequestRewarded(std::move(onClaimed), std::move(onClaimeFail), position, /*tellFailure=*/false);
}

void SdkBridge::ShowRewardedOrTell(Callback onClaimed, const std::string& position) {
  RequestRewarded(std::move(onClaimed), nullptr, position, /*tellFailure=*/true);
}

std::string SdkBridge::GetRemoteConfigData(const std::string& key, const std::string& defaultValue) {
  // The caller's fallback answers only when the service cannot be read at all; an absent key
  // answers the empty text, which callers take as "not configured".
  auto remote = platform::Services::Current().remoteConfig;
  if (!remote || !remote->Value(key)) return defaultValue;
  return nTracker::RemoteConfigControl::GetData(key, "");
}

void SdkBridge::LogEventFirebase(const std::string& eventName) {
  auto analytics = platform::Services::Current().analytics;
  analytics->LogEvent({eventName, {}});
}

bool SdkBridge::CheckInternet() {
  auto network = platform::Services::Current().network;
  return network->CurrentReachability() != platform::Reachability::NotReachable;
}

SdkBridge::Callback SdkBridge::Once(Callback callback) {
  // The flag is on the heap because copying a std::function copies its captures: all copies of the
  // wrapper must share one flag, or each would get a call through.
  auto called = std::make_shared<bool>(false);
  return [called, callback = std::move(callback)] {
    if (*called) return;
    *called = true;
    if (callback) callback();
  };
}

}  // namespace nController
