#include "tracking/analytics/AppTracking.h"

#include "tracking/analytics/FirebaseTracking.h"
#include "tracking/attribution/AdjustTracking.h"

namespace Vantor::Tracking {

void AppTracking::TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                               const std::string& unitId, const std::string& format, const std::string& placement,
                               const std::string& networkPlacement) {
  // The attribution placement field carries the ad format, as the attribution reports expect.
  AdjustTracking::TrackAdRevenue(value, network, unitId, format, adPlatform);
  FirebaseTracking::TrackRevenue(adPlatform, value, network, unitId, format, placement, networkPlacement);
}

}  // namespace Vantor::Tracking
