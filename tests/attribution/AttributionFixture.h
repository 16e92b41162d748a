#pragma once
// The services fixture (fresh engine, settings store, faked bundle) with the readiness flags and
// the start-up settings forgotten after each test, and frames run until a moment of real time.
#include "tests/services/ServicesFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/host/Static.h"
#include "tracking/startup/ServiceStarters.h"

namespace testing_attribution {

class AttributionTest : public testing_services::ServicesTest {
 protected:
  void TearDown() override {
    ServicesTest::TearDown();
    Vantor::Static::Reset();
    nTracker::ResetServiceStarters();
  }

  // Runs frames until `seconds` of real time have passed since the engine was reset.
  static void RunUntilRealTime(double seconds) {
    while (eng::Time::UnscaledTime() + 1e-6 < seconds) eng::FrameRunner::Run(1);
  }
};

}  // namespace testing_attribution
