#include "tracking/analytics/AppTracking.h"

#include <utility>

#include "tracking/analytics/FirebaseTracking.h"

namespace Vantor::Tracking {
namespace {

AppTracking::AttributionRevenue& Attribution() {
  static AppTracking::AttributionRevenue report;
  return report;
}

}  // namespace

void AppTracking::SetAttributionRevenue(AttributionRevenue report) { Attribution() = std::move(report); }

void AppTracking::TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                               const std::string& unitId, const std::string& format, const std::string& placement,
                               const std::string& networkPlacement) {
  if (Attribution()) Attribution()(value, network, unitId, format, adPlatform);
  FirebaseTracking::TrackRevenue(adPlatform, value, network, unitId, format, placement, networkPlacement);
}

}  // namespace Vantor::Tracking
