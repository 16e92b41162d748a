#pragma once
// The single component through which the game asks for ads (through SdkBridge; the cheat panel
// directly). When it starts it runs the consent step, brings up the AppLovin MAX and AdMob
// clients and starts the four format scripts one after another; then it answers can-show and
// show requests with the interval between full-screen ads and the app-open block. Lives for the
// process once created (kept across scene loads). Main thread.
//
// Every show request gets exactly one answer: an interstitial its close, a rewarded ad its claim
// or its failure, also when no ad could be shown. The networks and the loading routine start
// once per process, however often consent is given. An app-open ad shows on a resume only after
// AdSettings::AppOpenMinBackgroundSeconds() in the background and not when the player comes back
// from another ad or from a trip the game sent them on (ExpectOutsideTrip).
//
//   Advertising::Create();   // at start-up, after the loading screen: slots from AdAssets
//   if (Advertising::CanShowInterstitial()) Advertising::ShowInterstitialAd({}, onClose, 0, "placement");
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/host/CallbackList.h"
#include "framework/host/SingletonComponent.h"
#include "monetization/AdAssets.h"
#include "monetization/AdTypes.h"
#include "platform/AdNetworkService.h"

namespace Vantor::Scriptable {
class IntVariable;
}

namespace Vantor::Monetization {

class AdClient;  // monetization/clients/AdClient.h
class IBannerAdsScript;

class Advertising : public Vantor::SingletonComponent<Advertising> {
 public:
  using Callback = std::function<void()>;
  // Brings one network up through its client and calls `onReady` once the network is; answers
  // the client, which the facade keeps.
  using NetworkStarter = std::function<std::shared_ptr<AdClient>(EAdNetwork network, Callback onReady)>;
  // Seconds of a clock that runs on while the game is in the background.
  using Clock = std::function<double()>;

  static bool CanShowInterstitial();
  static void ShowInterstitialAd(Callback onDisplayed, Callback onClose, float delay, const std::string& position);
  static bool CanShowRewarded();
  static void ShowRewardedAd(Callback onDisplayed, Callback onClaimed, Callback onClaimFail, float delay,
                             const std::string& position);
  static void ShowBanner();
  static void HideBanner();
  static void ShowAppOpenAd();

  // The player is about to leave the game for a moment at the game's request (the rating flow,
  // the privacy page, a permission dialog): the resume that follows shows no app-open ad.
  static void ExpectOutsideTrip();

  // Raising ShowGdprAgainEvent shows the consent form again; raising GdprResetEvent forgets the
  // stored consent. Nothing in the game raises either.
  static CallbackList<>& ShowGdprAgainEvent();
  static CallbackList<>& GdprResetEvent();

  // Creates the facade's object at the scene root with the authored slots and interval
  // (AdAssets), their remote keys bound to the framework's remote configuration started at
  // boot; the facade starts at once. A second call answers the living facade.
  static Advertising* Create();

  // How the networks are brought up (null: their clients) and which clock measures the time in
  // the background (null: the system's steady clock). Tests install their own.
  static void SetNetworkStarter(NetworkStarter starter);
  static void SetBackgroundClock(Clock clock);

  // Slots and interval given before the object wakes; any slot may be null.
  explicit Advertising(AdSlots slots = {}, Scriptable::IntVariable* adsInterval = nullptr);

  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Instance operations of the start-up and the consent steps.
  void ConsentInfoUpdated(const std::string& consentError);
  void LoadAndShowConsentForm();
  void GdprReset();
  // Brings both networks up and starts the loading routine; only the first call does anything.
  void InitAdvertising();
  void InitApplovinClient();
  void InitAdmobClient();
  void InitFairBidClient();

  bool IsAdvertisingStarted() const { return advertisingStarted_; }
  const AdSlots& Slots() const { return slots_; }

 private:
  void StartUp();
  eng::Routine LoadingRoutine();
  eng::Routine AppOpenOnResume(double secondsAway);
  std::shared_ptr<AdClient> StartNetwork(EAdNetwork network, bool& initializedFlag, const char* readyLog);
  int AdsIntervalSeconds() const;
  static IBannerAdsScript* BannerScriptFor(const char* callLog);

  std::shared_ptr<AdClient> _applovinClient;
  std::shared_ptr<AdClient> _admobClient;
  std::shared_ptr<AdClient> _fairBidClient;
  AdSlots slots_;
  eng::Ref<Scriptable::IntVariable> adsInterval_;
  bool advertisingStarted_ = false;
  bool consentSubscribed_ = false;
  bool startedUp_ = false;
  double backgroundSince_ = -1;
};

// The default NetworkStarter: the network's own client (AdmobClient, ApplovinAdClient,
// FairBidAdClient), given what the ad settings tell that network (NetworkOptions).
std::shared_ptr<AdClient> StartNetworkClient(EAdNetwork network, std::function<void()> onReady);
platform::AdNetworkInitOptions NetworkOptions(EAdNetwork network);
// Hands the ad settings' show timeout to the ad units; the facade's Create calls it.
void ApplyAdUnitSettings();

}  // namespace Vantor::Monetization
