// Cost of the frame loop itself: many active components, many suspended routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// Update is a single addition, so in the component benchmark nearly all the time is the loop's own
// work per object. The routine benchmarks create just one, as the host their routines are started
// on.
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void BM_FrameStep10kComponents(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine::Reset();
  for (int i = 0; i < 10000; ++i) GetWorld().CreateObject("o").AddComponent<Spinner>();
  FrameRunner::Run(1);
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  Engine::Reset();
}
BENCHMARK(BM_FrameStep10kComponents)->Unit(benchmark::kMicrosecond);

// A step advances 1/60 s, so a wait of 1000 s spans about 60,000 frames; the endless loop suspends
// again after a wake-up.
Routine Sleeper() {
  for (;;) co_await WaitSeconds(1000.0f);
}

void BM_FrameStep10kSuspendedRoutines(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine::Reset();
  auto& host = GetWorld().CreateObject("host").AddComponent<Spinner>();
  for (int i = 0; i < 10000; ++i) host.StartRoutine(Sleeper());
  FrameRunner::Run(1);
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  Engine::Reset();
}
BENCHMARK(BM_FrameStep10kSuspendedRoutines)->Unit(benchmark::kMicrosecond);

// The counter is held by reference across suspensions, so it must outlive the routine: the
// benchmark resets the engine before its local goes out of scope.
Routine EveryFrame(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

void BM_FrameStep10kRoutinesResumingEachFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine::Reset();
  int counter = 0;
  auto& host = GetWorld().CreateObject("host").AddComponent<Spinner>();
  for (int i = 0; i < 10000; ++i) host.StartRoutine(EveryFrame(counter));
  // Runs one frame untimed, keeping first-frame work out of the figure.
  FrameRunner::Run(1);
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(counter);
  Engine::Reset();
}
BENCHMARK(BM_FrameStep10kRoutinesResumingEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
