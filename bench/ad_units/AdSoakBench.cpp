// The ad units' fault-injection soak (tests/ad_units/AdSoak.h) as a throughput: show requests
// against random, failing, slow and never-closing networks, with every unit retrying its failed
// loads at once, stepped with a fixed clock. Reports requests and stepped seconds per real second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/CountingAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "monetization/AdStatic.h"
#include "monetization/units/AdUnitTimings.h"
#include "tests/ad_units/AdSoak.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace {

using bench::CountingAnalytics;

void BM_SoakTenThousandRequests(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  const auto dataDir = std::filesystem::temp_directory_path() / "tubesort_ad_units_bench";
  double steppedSeconds = 0;
  long requests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Reset();
    Vantor::App::SetDataStore(nullptr);
    Vantor::App::Init();
    Vantor::GameLoop::Init();
    eng::Settings::Open(dataDir);
    Vantor::Tracking::FirebaseTracking::ResetState();
    Vantor::Monetization::AdStatic::Reset();
    platform::Services::Install({.analytics = std::make_shared<CountingAnalytics>()});
    Vantor::Monetization::AdUnitTimings::Current().showTimeoutSeconds = 20;
    auto soak = std::make_unique<adunits_soak::Soak>();
    const double startTime = eng::Time::UnscaledTime();
    state.ResumeTiming();

    soak->Run(10000);

    state.PauseTiming();
    steppedSeconds += eng::Time::UnscaledTime() - startTime;
    requests += long(soak->requests.size());
    soak.reset();
    eng::Engine::Reset();
    platform::ResetServices();
    eng::Settings::Close();
    state.ResumeTiming();
  }
  state.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
  state.counters["stepped_s_per_s"] = benchmark::Counter(steppedSeconds, benchmark::Counter::kIsRate);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_SoakTenThousandRequests)->Unit(benchmark::kMillisecond);

}  // namespace
