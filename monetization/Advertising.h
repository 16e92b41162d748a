#pragma once
// The single component through which the game asks for ads (through SdkBridge; the cheat panel
// directly). When it starts it runs the consent step, brings up the AppLovin MAX and AdMob
// clients and starts the four format scripts one after another; then it answers can-show and
// show requests with the interval between full-screen ads and the app-open block. Lives for the
// process once created (kept across scene loads). Main thread.
#include <functional>
#include <memory>
#include <string>

#include "framework/host/SingletonComponent.h"

namespace Vantor::Monetization {

class Advertising : public Vantor::SingletonComponent<Advertising> {
 public:
  using Callback = std::function<void()>;

  static bool CanShowInterstitial();
  static void ShowInterstitialAd(Callback onDisplayed, Callback onClose, float delay, const std::string& position);
  static bool CanShowRewarded();
  static void ShowRewardedAd(Callback onDisplayed, Callback onClaimed, Callback onClaimFail, float delay,
                             const std::string& position);
  static void ShowBanner();
  static void HideBanner();
  static void ShowAppOpenAd();
};

}  // namespace Vantor::Monetization
