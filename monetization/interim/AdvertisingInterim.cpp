// Stand-in for the advertising facade while it is being written (see monetization/CMakeLists.txt):
// no ad is ever ready. An interstitial request is closed at once, as a refused one is; a
// rewarded request is refused; banners and app-open ads do nothing.
#include "monetization/Advertising.h"

#include "framework/host/VDebug.h"
#include "monetization/AdStatic.h"

namespace Vantor::Monetization {

bool Advertising::CanShowInterstitial() { return false; }

void Advertising::ShowInterstitialAd(Callback, Callback onClose, float, const std::string&) {
  VDebug::Log("Call Show Interstitial", AdStatic::DEBUG_CONTEXT);
  if (onClose) onClose();
}

bool Advertising::CanShowRewarded() { return false; }

void Advertising::ShowRewardedAd(Callback, Callback, Callback, float, const std::string&) {
  VDebug::Log("Call Show Rewarded", AdStatic::DEBUG_CONTEXT);
}

void Advertising::ShowBanner() {}
void Advertising::HideBanner() {}
void Advertising::ShowAppOpenAd() {}

}  // namespace Vantor::Monetization
