#pragma once
// Where every ad unit reports the revenue of an impression: attribution first, then analytics.
#include <string>

namespace Vantor::Tracking {

class AppTracking {
 public:
  static void TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                           const std::string& unitId, const std::string& format, const std::string& placement,
                           const std::string& networkPlacement);
};

}  // namespace Vantor::Tracking
