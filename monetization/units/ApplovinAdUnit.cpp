#include "monetization/units/ApplovinAdUnit.h"

namespace Vantor::Monetization {

void ApplovinAdUnit::ReportPaid(const platform::AdRevenue& revenue, const std::string& format) {
  TrackRevenue("APPLOVIN", revenue.valueUsd, revenue.network.empty() ? kReportedNetwork : revenue.network,
               revenue.unitId.empty() ? Id() : revenue.unitId, format, revenue.networkPlacement);
}

void ApplovinBanner::Load() {
  if (!IsValid() || !_isBannerDestroyed) return;
  RequestLoad({{"adaptive_banner", "true"}}, NetworkPosition());
  if (IsLoading()) _isBannerDestroyed = false;  // not while the retry gap holds the request back
}

void ApplovinBanner::ShowImpl() {
  Load();
  ShowView();
}

void ApplovinBanner::Destroy() {
  BannerAdUnit::Destroy();
  if (IsValid()) _isBannerDestroyed = true;
}

// The network's own refresh is not there to retry: the view is gone and the next load goes out
// once the unit's retry gap has passed.
void ApplovinBanner::OnNetworkFailedToLoad(const std::string& error) {
  BannerAdUnit::OnNetworkFailedToLoad(error);
  _isBannerDestroyed = true;
  Load();
}

}  // namespace Vantor::Monetization
