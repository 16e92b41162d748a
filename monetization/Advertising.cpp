/*
 * Runs the advertising facade from consent to showing ads. Enabling it starts the consent step, or
 * skips it when the settings say so; InitAdvertising then starts the networks and a routine that
 * loads the banner and starts the other formats one after another. The show calls find the living
 * facade through Peek, cast the slot's script to its format interface and hand the callbacks on. A
 * return from the background goes through AppOpenOnResume, which shares the app-open block in
 * AdStatic with ShowAppOpenAd.
 */
#include "monetization/Advertising.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/host/RoutineWaits.h"
#include "framework/host/VDebug.h"
#include "framework/scriptable/Variables.h"
#include "monetization/AdSettings.h"
#include "monetization/AdStatic.h"
#include "monetization/scripts/AdsUnitScriptBase.h"
#include "platform/Services.h"
#include "tracking/startup/ServiceStarters.h"

namespace Vantor::Monetization {
namespace {

constexpr const char* kContext = AdStatic::DEBUG_CONTEXT;

// Empty until SetNetworkStarter is called, and an empty starter makes StartNetwork use
// StartNetworkClient.
Advertising::NetworkStarter& InstalledStarter() {
  static Advertising::NetworkStarter starter;
  return starter;
}

Advertising::Clock& InstalledClock() {
  static Advertising::Clock clock;
  return clock;
}

// The steady clock never goes backwards and ignores changes to the system time, so the difference
// between pause and resume stays a true duration.
double BackgroundClockNow() {
  if (const auto& clock = InstalledClock()) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The character goes through unsigned char because toupper is undefined for negative values other
// than EOF.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// Null both for an empty slot and for a script that lacks the interface, so the "is null" log
// lines cover a script of the wrong format too.
template <class Interface>
Interface* As(const std::shared_ptr<AdsUnitScriptBase>& script) {
  return dynamic_cast<Interface*>(script.get());
}

void Call(const Advertising::Callback& callback) {
  if (callback) callback();
}

}  // namespace

Advertising::Advertising(AdSlots slots, Scriptable::IntVariable* adsInterval)
    : slots_(std::move(slots)), adsInterval_(adsInterval) {}

// A living facade is returned unchanged. Otherwise the remote keys are bound, if a remote
// configuration exists, and the unit settings applied before the component is made, because adding
// it can lead straight into the start-up.
Advertising* Advertising::Create() {
  if (Advertising* living = Peek()) return living;
  if (auto* remote = nTracker::FrameworkRemoteConfig()) AdAssets::BindRemoteKeys(*remote);
  ApplyAdUnitSettings();
  eng::Object& object = eng::GetWorld().CreateObject("Advertising");
  return &object.AddComponent<Advertising>(AdAssets::Slots(), &AdAssets::AdsInterval());
}

void Advertising::SetNetworkStarter(NetworkStarter starter) { InstalledStarter() = std::move(starter); }
void Advertising::SetBackgroundClock(Clock clock) { InstalledClock() = std::move(clock); }

CallbackList<>& Advertising::ShowGdprAgainEvent() {
  static CallbackList<> event;
  return event;
}

CallbackList<>& Advertising::GdprResetEvent() {
  static CallbackList<> event;
  return event;
}

void Advertising::OnEnable() {
  // The start-up runs once, when the registered facade first becomes active (its routines need
  // it active); a duplicate, already on its way out, starts nothing.
  if (startedUp_ || Peek() != this) return;
  // Set before StartUp so that disabling and enabling the facade again cannot repeat the consent
  // step.
  startedUp_ = true;
  StartUp();
}

void Advertising::StartUp() {
  eng::Object& object = GetObject();
  object.SetParent(nullptr);
  object.GetWorld().KeepAcrossScenes(object);
  // Without the consent step nothing is subscribed, consentSubscribed_ is left alone and OnDestroy
  // has nothing to remove.
  if (!AdSettings::Gdpr()) {
    InitAdvertising();
    return;
  }
  ShowGdprAgainEvent().AddOnce(this, [this] { LoadAndShowConsentForm(); });
  GdprResetEvent().AddOnce(this, [this] { GdprReset(); });
  consentSubscribed_ = true;
  platform::ConsentRequest request;
  request.underAgeOfConsent = false;
  if (AdSettings::GdprTestMode()) {
    request.testMode = true;
    request.testDeviceId = UpperCase(platform::Services::Current().device->InstallId());
  }
  // The consent answer can arrive after the facade is gone. The callback therefore holds a Ref and
  // looks it up again instead of capturing this.
  eng::Ref<Advertising> self(this);
  auto consent = platform::Services::Current().consent;
  consent->RequestInfoUpdate(request, [self](const std::string& error) {
    if (Advertising* facade = self.Get()) facade->ConsentInfoUpdated(error);
  });
}

void Advertising::OnDestroy() {
  if (consentSubscribed_) {
    ShowGdprAgainEvent().RemoveAll(this);
    GdprResetEvent().RemoveAll(this);
  }
  SingletonComponent::OnDestroy();
}

// An empty error text means success. The form step follows only then, and its own callback decides
// whether the networks start.
void Advertising::ConsentInfoUpdated(const std::string& consentError) {
  if (!consentError.empty()) {
    // The networks stay off until the next launch; nothing retries.
    eng::Log::Info("Error consentError = " + consentError);
    return;
  }
  eng::Ref<Advertising> self(this);
  auto consent = platform::Services::Current().consent;
  consent->LoadAndShowFormIfRequired([self, consent](const std::string& error) {
    if (!error.empty()) {
      eng::Log::Info("Error consentError = " + error);
      return;
    }
    // A form step without an error does not by itself permit ads, so CanRequestAds is asked before
    // the networks start.
    if (Advertising* facade = self.Get(); facade && consent->CanRequestAds()) facade->InitAdvertising();
  });
}

// Run by ShowGdprAgainEvent. The form is shown only after it has loaded, and an error at either
// step ends the pass with a log line. If the networks are already up, the closing InitAdvertising
// call changes nothing.
void Advertising::LoadAndShowConsentForm() {
  eng::Ref<Advertising> self(this);
  auto consent = platform::Services::Current().consent;
  consent->LoadForm([self, consent](const std::string& loadError) {
    if (!loadError.empty()) {
      eng::Log::Info("Error loadError = " + loadError);
      return;
    }
    consent->ShowForm([self, consent](const std::string& showError) {
      if (!showError.empty()) {
        eng::Log::Info("Error showError = " + showError);
        return;
      }
      if (Advertising* facade = self.Get(); facade && consent->CanRequestAds()) facade->InitAdvertising();
    });
  });
}

void Advertising::GdprReset() { platform::Services::Current().consent->Reset(); }

void Advertising::InitAdvertising() {
  // A second consent pass must not bring the networks up again nor start a second loader.
  if (advertisingStarted_) {
    VDebug::Log("Advertising already started", kContext);
    return;
  }
  // Set before the clients start, so a call that comes back here while they are starting also
  // stops at the test above.
  advertisingStarted_ = true;
  InitApplovinClient();
  InitAdmobClient();
  StartRoutine(LoadingRoutine());
}

std::shared_ptr<AdClient> Advertising::StartNetwork(EAdNetwork network, bool& initializedFlag, const char* readyLog) {
  // Cleared before the starter runs: a starter that calls onReady at once would otherwise have its
  // true overwritten.
  initializedFlag = false;
  bool* flag = &initializedFlag;  // a static of AdStatic: outlives every client
  // The callback keeps only the pointer to readyLog, so the text must outlive the client; the
  // callers here pass string literals.
  auto onReady = [flag, readyLog] {
    *flag = true;
    VDebug::Log(readyLog, kContext);
  };
  const NetworkStarter& starter = InstalledStarter();
  return starter ? starter(network, onReady) : StartNetworkClient(network, onReady);
}

void Advertising::InitApplovinClient() {
  _applovinClient = StartNetwork(EAdNetwork::Applovin, AdStatic::IsApplovinInitialized, "Applovin Initialized");
}

void Advertising::InitAdmobClient() {
  _admobClient = StartNetwork(EAdNetwork::Admob, AdStatic::IsAdmobInitialized, "Admob Initialized");
}

void Advertising::InitFairBidClient() {
  _fairBidClient = StartNetwork(EAdNetwork::Fairbid, AdStatic::IsFairBidInitialized, "FairBid Initialized");
}

// The starts are spread out so that the formats do not all load at once. With the default loading
// interval of 10, the banner loads after 10 and the interstitial, rewarded and app-open scripts
// start at about 11, 12 and 13. An empty slot still takes its wait of 1.
eng::Routine Advertising::LoadingRoutine() {
  co_await Vantor::Routine::WaitFor(AdSettings::AdLoadingInterval());
  if (slots_.banner) slots_.banner->LoadAds();
  const float checkInterval = AdSettings::AdCheckingInterval();
  for (const auto* slot : {&slots_.interstitial, &slots_.rewarded, &slots_.appOpen}) {
    co_await Vantor::Routine::WaitFor(1);
    if (*slot) (*slot)->Init(checkInterval);
  }
}

// With no interval variable the answer is 0, and full-screen ads are then not spaced out.
int Advertising::AdsIntervalSeconds() const {
  const Scriptable::IntVariable* interval = adsInterval_.Get();
  return interval ? interval->Value() : 0;
}

bool Advertising::CanShowInterstitial() {
  if (!CheckExist()) return false;
  Advertising* facade = Peek();
  auto* script = As<IInterstitialAdsScript>(facade->slots_.interstitial);
  if (!script) {
    VDebug::LogError("Interstitial Ads Script is null", kContext);
    return false;
  }
  const double now = eng::Time::TimeSinceStart();
  // With the last ad at 100 s and an interval of 30, a call at 129 is refused and one at 130 goes
  // on to the readiness test. The sum is made in double, matching the engine time.
  if (now < double(AdStatic::GetLastTimeShowAds()) + facade->AdsIntervalSeconds()) {
    VDebug::Log("Interval", kContext);
    return false;
  }
  return facade->slots_.interstitial->IsAdsReady();
}

// A refused call runs onClose and tells the listeners nothing. An accepted one tells them true
// before the script's Show, and its close tells them false before the caller's onClose runs, so
// that callback already sees the listeners informed.
void Advertising::ShowInterstitialAd(Callback onDisplayed, Callback onClose, float delay,
                                     const std::string& position) {
  // Without a facade the caller still moves on: its close comes at once.
  if (!CheckExist()) {
    Call(onClose);
    return;
  }
  VDebug::Log("Call Show Interstitial", kContext);
  if (!CanShowInterstitial()) {
    Call(onClose);
    return;
  }
  AdStatic::InvokeAdsShowingEvent(true);
  auto* script = As<IInterstitialAdsScript>(Peek()->slots_.interstitial);
  script->Show(
      [onDisplayed = std::move(onDisplayed)] {
        Call(onDisplayed);
        VDebug::Log("Interstitial Displayed", kContext);
      },
      [onClose = std::move(onClose)] {
        AdStatic::InvokeAdsShowingEvent(false);
        Call(onClose);
      },
      delay, position);
}

// Unlike CanShowInterstitial, this does not test the interval since the last ad.
bool Advertising::CanShowRewarded() {
  if (!CheckExist()) return false;
  const auto& script = Peek()->slots_.rewarded;
  if (!As<IRewardAdsScript>(script)) {
    VDebug::LogError("Rewarded Ads Script is null", kContext);
    return false;
  }
  return script->IsAdsReady();
}

// The script's Show takes the failure callback before the claim callback, the reverse of this
// method's parameters. Both have the same type, so the compiler would not notice a swap.
void Advertising::ShowRewardedAd(Callback onDisplayed, Callback onClaimed, Callback onClaimFail, float delay,
                                 const std::string& position) {
  // Without a facade or a script the caller hears the failure, once.
  if (!CheckExist()) {
    Call(onClaimFail);
    return;
  }
  VDebug::Log("Call Show Rewarded", kContext);
  auto* script = As<IRewardAdsScript>(Peek()->slots_.rewarded);
  if (!script) {
    VDebug::LogError("Rewarded Ads Script is null", kContext);
    Call(onClaimFail);
    return;
  }
  // Readiness is not tested here: the script answers a missing ad with the failure.
  script->Show(std::move(onDisplayed), std::move(onClaimFail), std::move(onClaimed), delay, position);
}

// The banner script after the checks both banner calls make, with their log line written.
IBannerAdsScript* Advertising::BannerScriptFor(const char* callLog) {
  if (!CheckExist()) return nullptr;
  auto* script = As<IBannerAdsScript>(Peek()->slots_.banner);
  if (!script) {
    VDebug::LogError("Banner Ads Script is null", kContext);
    return nullptr;
  }
  VDebug::Log(callLog, kContext);
  return script;
}

void Advertising::ShowBanner() {
  if (auto* script = BannerScriptFor("Call Show Banner")) script->Show();
}

void Advertising::HideBanner() {
  if (auto* script = BannerScriptFor("Call Hide Banner")) script->Hide();
}

void Advertising::ShowAppOpenAd() {
  if (!CheckExist()) return;
  VDebug::Log("Call Show App Open Ads", kContext);
  auto* script = As<IAppOpenAdsScript>(Peek()->slots_.appOpen);
  if (!script) {
    VDebug::LogError("App Open Ads Script is null", kContext);
    return;
  }
  // A block costs one show: the blocked call clears it, and the next call gets through.
  // AppOpenOnResume has already dealt with a block when it calls here, so this branch serves the
  // direct calls.
  if (!AdStatic::IsBlockingAppOpen()) {
    script->Show({});
    return;
  }
  VDebug::Log("Show Fail: Block App Open", kContext);
  AdStatic::BlockAppOpen(false);
}

// Call this before sending the player out of the game. The block lasts until the next resume or
// ShowAppOpenAd call uses it up.
void Advertising::ExpectOutsideTrip() { AdStatic::BlockAppOpen(true); }

void Advertising::OnApplicationPause(bool paused) {
  if (paused) {
    backgroundSince_ = BackgroundClockNow();
    return;
  }
  // A negative backgroundSince_ means no pause was recorded, and such a resume counts as 0 seconds
  // away. A pause at 500 and a resume at 520 give 20, below the default minimum of 30, so no ad
  // comes; a resume at 545 gives 45 and passes.
  const double secondsAway = backgroundSince_ < 0 ? 0 : BackgroundClockNow() - backgroundSince_;
  // Cleared so that a second resume without a pause between does not measure from the old time.
  // The routine gets the duration as an argument because this field no longer holds it.
  backgroundSince_ = -1;
  if (slots_.appOpen) StartRoutine(AppOpenOnResume(secondsAway));
}

eng::Routine Advertising::AppOpenOnResume(double secondsAway) {
  // The block is read one frame later, so one set by other code during the rest of the resume
  // frame still counts.
  co_await eng::NextFrame();
  // The block is used up by the resume, however long the player was away.
  if (AdStatic::IsBlockingAppOpen()) {
    AdStatic::BlockAppOpen(false);
    co_return;
  }
  if (secondsAway < AdSettings::AppOpenMinBackgroundSeconds()) {
    VDebug::Log("No app open ad: back after " + std::to_string(int(secondsAway)) + " s", kContext);
    co_return;
  }
  ShowAppOpenAd();
}

}  // namespace Vantor::Monetization
