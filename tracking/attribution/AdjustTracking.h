#pragma once
// Install attribution: starts the attribution tracker from AdjustConfig and sends its two
// reports, ad revenue and plain events by token. The tracker starts two seconds of real time
// after the component starts (the time scale does not matter); events and revenue sent before
// then are handed to the service, which holds them until it starts.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Vantor::Tracking {

class AdjustTracking : public eng::Component {
 public:
  static constexpr float kStartDelaySeconds = 2;

  void Awake() override;
  void Start() override;

  // One paid ad impression. `clientType` is the ad platform ("ADMOB" reports the AdMob source,
  // anything else the AppLovin MAX source); `placement` is passed on as it is.
  static void TrackAdRevenue(double value, const std::string& network, const std::string& unitId,
                             const std::string& placement, const std::string& clientType);
  static void TrackEvent(const std::string& eventToken);
  // "admob_sdk" or "applovin_max_sdk".
  static std::string RevenueSource(const std::string& clientType);

 private:
  void InitAdjust();
  eng::Routine corouStartAfterDelay();
};

// Creates the tracker on a new root object kept across scene loads.
AdjustTracking& CreateAdjustTracking();

}  // namespace Vantor::Tracking
