#pragma once
// The default format scripts: each wraps one ad unit of its format.
//
//   auto script = std::make_shared<InterstitialAdsScriptDefault>();
//   script->SetAdUnit(AdAssets::Unit("interstitialAdmob"));
//   script->Init(10);   // loads now and whenever the reload check finds no ad ready
#include <memory>
#include <string>

#include "framework/scriptable/Variables.h"
#include "monetization/scripts/AdsUnitScriptBase.h"
#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

// What the interstitial, rewarded and app-open scripts share: one unit, loaded when not ready.
class SingleUnitAdsScript : public AdsUnitScriptBase {
 public:
  void SetAdUnit(std::shared_ptr<AdUnit> adUnit) { unit_ = std::move(adUnit); }
  const std::shared_ptr<AdUnit>& Unit() const { return unit_; }

  void LoadAds() override;
  bool IsAdsReady() override { return unit_ && unit_->IsReady(); }
  bool IsValid() override { return unit_ != nullptr; }

 protected:
  std::shared_ptr<AdUnit> unit_;
};

class InterstitialAdsScriptDefault : public SingleUnitAdsScript, public IInterstitialAdsScript {
 public:
  void Show(Callback onDisplayed, Callback onClose, float delay, const std::string& position) override;

 private:
  static eng::Routine ShowAfter(std::shared_ptr<InterstitialAdsScriptDefault> self, Callback onDisplayed,
                                std::shared_ptr<ShowAnswer> answer, float delay, std::string position);
};

class RewardedAdsScriptDefault : public SingleUnitAdsScript, public IRewardAdsScript {
 public:
  void Show(Callback onDisplayed, Callback onClaimFail, Callback onClaimed, float delay,
            const std::string& position) override;

 private:
  static eng::Routine ShowAfter(std::shared_ptr<RewardedAdsScriptDefault> self, Callback onDisplayed,
                                std::shared_ptr<ShowAnswer> answer, float delay, std::string position);
};

class AppOpenAdsScriptDefault : public SingleUnitAdsScript, public IAppOpenAdsScript {
 public:
  void Show(Callback onClose) override;
};

// One banner unit with a show loop: once loaded, every 10 seconds the banner is shown when it
// is ready and not on screen, unless Hide() took it off; Show() brings it back. The height
// variable follows what is on screen (0 when nothing is), so the board can make room for it.
class BannerAdsScriptDefault : public AdsUnitScriptBase, public IBannerAdsScript {
 public:
  static constexpr float kShowLoopSeconds = 10;

  BannerAdsScriptDefault();
  // The unit must be a banner (IBanner); another is refused with an error.
  void SetAdUnit(std::shared_ptr<AdUnit> adUnit);
  const std::shared_ptr<AdUnit>& Unit() const { return unit_; }
  Scriptable::FloatVariable& BannerHeight() { return bannerHeight_; }

  // Loads the unit and starts the show loop (once).
  void LoadAds() override;
  bool IsAdsReady() override { return unit_ && unit_->IsReady(); }
  bool IsValid() override { return unit_ != nullptr && banner_ != nullptr; }

  void Show() override;
  void Hide() override;
  bool IsBannerShowing() override { return banner_ && banner_->IsBannerShowing(); }
  float GetBannerSize() override { return banner_ ? banner_->GetBannerHeight() : 0.0f; }
  bool IsHidden() const { return hidden_; }

 private:
  static eng::Routine ShowLoop(std::weak_ptr<AdsUnitScriptBase> script);
  // One pass of the loop: show when due, and keep the height current.
  void Tick();
  void RefreshHeight();

  std::shared_ptr<AdUnit> unit_;
  IBanner* banner_ = nullptr;
  Scriptable::FloatVariable bannerHeight_;
  bool hidden_ = false;
  bool loopStarted_ = false;
};

}  // namespace Vantor::Monetization
