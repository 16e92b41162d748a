#pragma once
// A format script: what the facade holds in each of its four slots. It decides which ad units to
// load and which to show. Scripts live for the process once created (AdAssets makes them from
// the authored ad data). Their periodic routines hold them weakly and end at their next turn once
// a script is gone; a show in progress holds its script until it has answered. Main thread.
//
//   script->Init(AdSettings::AdCheckingInterval());   // reload checks every interval
//   if (auto* interstitial = dynamic_cast<IInterstitialAdsScript*>(script.get())) ...
#include <functional>
#include <memory>
#include <string>

#include "framework/host/AsyncProcessHandle.h"

namespace Vantor::Monetization {
class AdUnit;
}

namespace Vantor::Monetization {

class AdsUnitScriptBase : public std::enable_shared_from_this<AdsUnitScriptBase> {
 public:
  using Callback = std::function<void()>;

  AdsUnitScriptBase() = default;
  AdsUnitScriptBase(const AdsUnitScriptBase&) = delete;
  AdsUnitScriptBase& operator=(const AdsUnitScriptBase&) = delete;
  virtual ~AdsUnitScriptBase() = default;

  // Stores the interval and, when the script is valid, starts the reload check: at once and
  // then every interval, LoadAds() while no ad is ready. Only the first call starts it.
  virtual void Init(float checkInterval);
  virtual void LoadAds() = 0;
  virtual bool IsAdsReady() = 0;
  virtual bool IsValid() = 0;

  float CheckInterval() const { return _checkInterval; }
  bool IsReloadCheckRunning() const;

 protected:
  // Runs `routine` on the host.
  static void RunRoutine(eng::Routine routine);

  float _checkInterval = 1000;

 private:
  static eng::Routine ReloadCheck(std::weak_ptr<AdsUnitScriptBase> script);

  AsyncProcessHandle reloadCheck_;
};

// The show operation of each format, as the facade calls it.
class IInterstitialAdsScript {
 public:
  virtual ~IInterstitialAdsScript() = default;
  // After `delay` seconds of game time shows an ad; onClose runs exactly once, also when no ad
  // could be shown.
  virtual void Show(AdsUnitScriptBase::Callback onDisplayed, AdsUnitScriptBase::Callback onClose, float delay,
                    const std::string& position) = 0;
};

class IRewardAdsScript {
 public:
  virtual ~IRewardAdsScript() = default;
  // After `delay` seconds shows an ad; exactly one of onClaimed (the reward was earned before
  // the close) and onClaimFail runs, once. Note the order: the failure comes first.
  virtual void Show(AdsUnitScriptBase::Callback onDisplayed, AdsUnitScriptBase::Callback onClaimFail,
                    AdsUnitScriptBase::Callback onClaimed, float delay, const std::string& position) = 0;
};

class IBannerAdsScript {
 public:
  virtual ~IBannerAdsScript() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsBannerShowing() = 0;
  // The banner's height in pixels, 0 without one.
  virtual float GetBannerSize() = 0;
};

class IAppOpenAdsScript {
 public:
  virtual ~IAppOpenAdsScript() = default;
  // Shows the ad; onClose (may be empty) once it closed or could not be shown.
  virtual void Show(AdsUnitScriptBase::Callback onClose) = 0;
};

// The answers of one show, shared by the unit's callbacks: whatever the unit reports and how
// often, the caller hears exactly one of them.
class ShowAnswer {
 public:
  // Interstitial and app-open: the close.
  static std::shared_ptr<ShowAnswer> ForClose(AdsUnitScriptBase::Callback onClose);
  // Rewarded: the claim or the failure.
  static std::shared_ptr<ShowAnswer> ForReward(AdsUnitScriptBase::Callback onClaimed,
                                               AdsUnitScriptBase::Callback onClaimFail);

  // The close (interstitial, app-open) or, on a rewarded show, the failure unless the claim
  // came first.
  void Close();
  void Claim();
  void Fail();
  bool Answered() const { return answered_; }

 private:
  void Answer(const AdsUnitScriptBase::Callback& callback);

  AdsUnitScriptBase::Callback onClose_;
  AdsUnitScriptBase::Callback onClaimed_;
  AdsUnitScriptBase::Callback onClaimFail_;
  bool answered_ = false;
};

// The chained callbacks of a shown unit, as the scripts attach them after its Show; `afterClose` runs after the
// answer (a script reloading its unit).
void AttachInterstitialAnswers(AdUnit* unit, AdsUnitScriptBase::Callback onDisplayed,
                               std::shared_ptr<ShowAnswer> answer, AdsUnitScriptBase::Callback afterClose = {});
void AttachRewardedAnswers(AdUnit* unit, AdsUnitScriptBase::Callback onDisplayed, std::shared_ptr<ShowAnswer> answer,
                           AdsUnitScriptBase::Callback afterClose = {});

}  // namespace Vantor::Monetization
