#pragma once
// A rewarded ad asked for by the shop or the unlock pop-up. The player hears "ADS not
// available!" exactly once for a failed request: the ad bridge already says it when no ad is
// ready, so the shop says it itself only when an ad was on its way and then failed to show or
// was closed before its reward.
#include <functional>
#include <string>

namespace nUI::nSkin {

void RequestRewarded(const std::string& placement, std::function<void()> onGranted,
                     std::function<void()> onFailed = {});

}  // namespace nUI::nSkin
