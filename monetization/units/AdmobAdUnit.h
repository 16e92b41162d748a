#pragma once
// The AdMob units: the network base and its four formats. An AdMob unit holds at most one loaded
// ad (a new load replaces it, a show uses it up); the app-open ad expires some hours after it
// loaded; the banner retries a failed load after a pause and may ask for a collapsible banner.
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/host/DelayHandle.h"
#include "monetization/units/BannerAdUnit.h"
#include "monetization/units/FullScreenAdUnit.h"

namespace Vantor::Monetization {

class AdmobAdUnit : public AdUnit {
 public:
  std::string GetAdSources() const override { return "Admob"; }
  EAdNetwork GetAdNetwork() const override { return EAdNetwork::Admob; }

 protected:
  std::string ShowSource() const { return "admob"; }
  bool HoldsOneAd() const { return true; }
  bool TracksShowsNotReady() const { return false; }
  // Revenue as "ADMOB", network "Admob", this unit's id, no network placement.
  void ReportPaid(const platform::AdRevenue& revenue, const std::string& format);
};

class AdmobInter : public FullScreenAdUnit<AdmobAdUnit> {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Interstitial; }
  void ResetChainCallback() override;
  // One-shot, called when the player closes the ad.
  std::function<void()> completedCallback;

 protected:
  void OnClosedByPlayer() override;
};

class AdmobReward : public RewardedCallbacks<FullScreenAdUnit<AdmobAdUnit>> {};

class AdmobAppOpen : public FullScreenAdUnit<AdmobAdUnit> {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::AppOpen; }
  // Loaded, and loaded less than the expiry time ago (AdUnitTimings).
  bool IsReady() override;

 protected:
  void OnNetworkLoaded() override;

 private:
  eng::DateTime _expireTime;
};

class AdmobBanner : public BannerAdUnit<AdmobAdUnit>, public ICollapsibleBanner {
 public:
  ~AdmobBanner() override;
  // The next load asks for a collapsible banner anchored at the banner's side.
  bool isCollapsible = true;

  // Replaces the current view with a new one (collapsible when set), shown once it loads.
  void Load() override;
  bool IsReady() override { return HasView(); }
  void ShowImpl() override;
  void SetBannerCollapsed(bool isCollapsed) override { isCollapsible = isCollapsed; }

 protected:
  void OnNetworkFailedToLoad(const std::string& error) override;

 private:
  std::shared_ptr<Vantor::DelayHandle> _reload;
};

}  // namespace Vantor::Monetization
