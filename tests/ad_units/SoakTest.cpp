// Ten thousand show requests over every full-screen format of the three networks, against
// networks that fill at random, answer late, fail to load or show, and sometimes never close,
// stepped with a fixed clock: every request ends in exactly one close, no reward is granted
// twice, and a failing unit keeps its retry gaps.
#include <gtest/gtest.h>

#include "AdSoak.h"
#include "AdUnitsFixture.h"
#include "monetization/units/AdUnitTimings.h"

namespace adunits_test {
namespace {

TEST_F(AdUnitsTest, TenThousandRequestsEachEndInOneAnswerAndFailingUnitsKeepTheirGaps) {
  AdUnitTimings::Current().showTimeoutSeconds = 20;
  adunits_soak::Soak soak;
  soak.Run(10000);
  Seconds(30);  // every open show ends by its timeout

  int claimed = 0;
  for (size_t i = 0; i < soak.requests.size(); ++i) {
    const auto& r = *soak.requests[i];
    ASSERT_EQ(r.closed, 1) << "request " << i << " on " << r.unit;
    ASSERT_LE(r.claimed, 1) << "request " << i << " on " << r.unit;
    if (r.rewarded) {
      ASSERT_EQ(r.claimed + r.skipped + r.failed, 1) << "request " << i << " on " << r.unit;
    }
    claimed += r.claimed;
  }
  EXPECT_GT(claimed, 0);
  EXPECT_FALSE(AdStatic::IsFullscreenAdShowing());

  const auto& timings = AdUnitTimings::Current();
  int retries = 0;
  for (auto* network : {soak.admob.get(), soak.applovin.get()})
    for (const auto& [id, unit] : network->log)
      for (const auto& [gap, failuresInRow] : unit.retries) {
        ++retries;
        ASSERT_GE(gap + 1e-3, timings.RetryGapAfter(failuresInRow)) << id << " after " << failuresInRow << " failures";
      }
  EXPECT_GT(retries, 100);
}

}  // namespace
}  // namespace adunits_test
