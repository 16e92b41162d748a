#include "ui/skin/ShopRewarded.h"

#include "monetization/SdkBridge.h"
#include "ui/notification/EventNotification.h"

namespace nUI::nSkin {

void RequestRewarded(const std::string& placement, std::function<void()> onGranted, std::function<void()> onFailed) {
  using nController::SdkBridge;
  // The bridge asks the same question before it tells the player there is no ad.
  const bool bridgeTellsThePlayer = !SdkBridge::IsRewardAdsReady();
  SdkBridge::ShowRewarded(std::move(onGranted),
                          [bridgeTellsThePlayer, onFailed = std::move(onFailed)] {
                            if (!bridgeTellsThePlayer) nNotification::EventNotification::TriggerAdsNotAvailable();
                            if (onFailed) onFailed();
                          },
                          placement);
}

}  // namespace nUI::nSkin
