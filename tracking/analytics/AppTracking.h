#pragma once
// Where every ad unit reports the revenue of an impression: attribution first, then analytics.
#include <functional>
#include <string>

namespace Vantor::Tracking {

class AppTracking {
 public:
  // The attribution side of a revenue report: (value, network, unitId, format, adPlatform).
  using AttributionRevenue = std::function<void(double, const std::string&, const std::string&,
                                                const std::string&, const std::string&)>;

  // Installed by the attribution tracker at start-up; without one only analytics hears of revenue.
  static void SetAttributionRevenue(AttributionRevenue report);

  static void TrackRevenue(const std::string& adPlatform, double value, const std::string& network,
                           const std::string& unitId, const std::string& format, const std::string& placement,
                           const std::string& networkPlacement);
};

}  // namespace Vantor::Tracking
