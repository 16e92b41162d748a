#pragma once
// The FairBid units are present but do nothing: they never load and never report ready, so a
// full-screen show closes without an ad (recorded as not ready); the banner is "ready" with an
// id, shows and hides nothing and reports a fixed height.
#include <string>

#include "monetization/units/AdUnit.h"

namespace Vantor::Monetization {

class FairBidAdUnit : public AdUnit {
 public:
  std::string GetAdSources() const override { return "FairBid"; }
  EAdNetwork GetAdNetwork() const override { return EAdNetwork::Fairbid; }
  void Load() override {}
  void ShowImpl() override {}
  void Destroy() override {}
};

class FairBidInter : public FairBidAdUnit {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Interstitial; }
  bool IsReady() override { return false; }

 protected:
  void OnShowEnded(ShowEnd how, const std::string& error) override;
};

class FairBidReward : public FairBidInter, public IRewardedUnit {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Rewarded; }
  void SetClaimedCallback(std::function<void()> callback) override { claimedCallback = std::move(callback); }
  void SetSkippedCallback(std::function<void()> callback) override { skippedCallback = std::move(callback); }
};

class FairBidBanner : public FairBidAdUnit, public IBanner {
 public:
  static constexpr float kBannerHeight = 200;
  EBannerPosition position = EBannerPosition::Bottom;

  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Banner; }
  bool IsReady() override { return IsValid(); }
  bool IsBannerShowing() const override { return false; }
  void Hide() override {}
  float GetBannerHeight() override { return kBannerHeight; }
};

}  // namespace Vantor::Monetization
