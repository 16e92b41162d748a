#pragma once
// The AppLovin MAX units: the network base and its four formats. A load already waiting for its
// answer is not repeated; the banner view is created once and kept (hidden, shown) until it is
// destroyed, and a failed banner load is retried through the unit's retry gap.
#include <string>

#include "monetization/units/BannerAdUnit.h"
#include "monetization/units/FullScreenAdUnit.h"

namespace Vantor::Monetization {

class ApplovinAdUnit : public AdUnit {
 public:
  // The network name the show records carry for this network's ads.
  static constexpr const char* kReportedNetwork = "AppLovin";

  std::string GetAdSources() const override { return "Applovin"; }
  EAdNetwork GetAdNetwork() const override { return EAdNetwork::Applovin; }

 protected:
  std::string ShowSource() const { return kReportedNetwork; }
  bool HoldsOneAd() const { return false; }
  bool TracksShowsNotReady() const { return true; }
  // Revenue as "APPLOVIN" with the network, unit id and network placement the network reports.
  void ReportPaid(const platform::AdRevenue& revenue, const std::string& format);
};

class ApplovinInter : public FullScreenAdUnit<ApplovinAdUnit> {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Interstitial; }
};

class ApplovinReward : public RewardedCallbacks<FullScreenAdUnit<ApplovinAdUnit>> {};

class ApplovinAppOpen : public FullScreenAdUnit<ApplovinAdUnit> {
 public:
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::AppOpen; }
};

class ApplovinBanner : public BannerAdUnit<ApplovinAdUnit> {
 public:
  // Creates the banner view when there is none (an adaptive banner at the banner's side).
  void Load() override;
  bool IsReady() override { return IsValid(); }
  // Loads when needed, then shows the view.
  void ShowImpl() override;
  void Destroy() override;

 protected:
  void OnNetworkFailedToLoad(const std::string& error) override;

 private:
  bool _isBannerDestroyed = true;
};

}  // namespace Vantor::Monetization
