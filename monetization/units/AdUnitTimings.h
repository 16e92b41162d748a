#pragma once
// How long the ad units wait for their networks, and how they space their retries. One set for
// the process; the authored ad settings may replace the defaults at start-up.
#include <functional>

#include "engine/core/DateTime.h"

namespace Vantor::Monetization {

struct AdUnitTimings {
  // Real seconds a full-screen show may stay unanswered before the unit ends it as closed, so a
  // network that never closes its ad still gives its caller the close.
  float showTimeoutSeconds = 60;
  // Real seconds a load may stay unanswered before the unit counts it as failed.
  float loadTimeoutSeconds = 60;
  // After a failed load the next one waits at least this long, doubling with every further
  // failure in a row up to maxRetryGapSeconds; a load that succeeds starts again from here.
  float minRetryGapSeconds = 1;
  float maxRetryGapSeconds = 64;
  // Seconds an AdMob banner waits after a failed load before loading again.
  float bannerReloadSeconds = 5;
  // An AdMob app-open ad counts as expired this long after it loaded.
  double appOpenExpirySeconds = 4 * 3600;
  // The wall clock the app-open expiry reads.
  std::function<eng::DateTime()> wallClock = [] { return eng::DateTime::UtcNow(); };

  // The gap after `failuresInRow` failed loads in a row (0: no gap).
  float RetryGapAfter(int failuresInRow) const;

  static AdUnitTimings& Current();
};

}  // namespace Vantor::Monetization
