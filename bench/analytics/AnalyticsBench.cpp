// Cost on the frame of the analytics sender with a burst of 1,000 events waiting: one frame
// sends one of them, so a frame stays cheap however many wait.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/CountingAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/host/Static.h"
#include "platform/Services.h"
#include "tracking/TrackerLogEvent.h"
#include "tracking/analytics/FirebaseTracking.h"

namespace {

using Vantor::Tracking::FirebaseTracking;

using bench::CountingAnalytics;

void QueueClicks(int count) {
  for (int i = 0; i < count; ++i) nTracker::TrackerLogEvent::TrackEventClickButton("menu_setting", "");
}

// One frame with 1,000 events queued (refilled outside the timing once the queue runs low).
void BM_FrameWith1000QueuedEvents(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  const auto dataDir = std::filesystem::temp_directory_path() / "tubesort_analytics_bench";
  eng::Settings::Open(dataDir);
  auto analytics = std::make_shared<CountingAnalytics>();
  platform::Services::Install({.analytics = analytics});
  FirebaseTracking::ResetState();
  Vantor::Static::Reset();
  eng::GetWorld().CreateObject("tracking").AddComponent<FirebaseTracking>();
  QueueClicks(1000);
  Vantor::Static::IsFirebaseReady = true;
  eng::FrameRunner::Run(1);  // initialises

  for (auto _ : state) {
    if (FirebaseTracking::QueuedItems() < 900) {
      state.PauseTiming();
      FirebaseTracking::ResetState();
      eng::Engine::Reset();
      eng::GetWorld().CreateObject("tracking").AddComponent<FirebaseTracking>();
      QueueClicks(1000);
      eng::FrameRunner::Run(1);
      state.ResumeTiming();
    }
    eng::FrameRunner::Run(1);
  }
  state.counters["sent"] = double(analytics->events);
  eng::Engine::Reset();
  FirebaseTracking::ResetState();
  Vantor::Static::Reset();
  platform::ResetServices();
  eng::Settings::Close();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_FrameWith1000QueuedEvents);

}  // namespace
