/*
 * Computes the growing wait between failed loads and holds the process-wide timings.
 */
#include "monetization/units/AdUnitTimings.h"

#include <algorithm>

namespace Vantor::Monetization {

float AdUnitTimings::RetryGapAfter(int failuresInRow) const {
  if (failuresInRow <= 0) return 0;
  float gap = std::max(minRetryGapSeconds, 0.0f);
  // Defaults give 1, 2, 4 seconds and so on; the seventh failure reaches 64.
  for (int i = 1; i < failuresInRow && gap < maxRetryGapSeconds; ++i) gap *= 2;
  return std::min(gap, maxRetryGapSeconds);
}

AdUnitTimings& AdUnitTimings::Current() {
  static AdUnitTimings timings;
  return timings;
}

}  // namespace Vantor::Monetization
