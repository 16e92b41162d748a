// Cost of the framework host's per-frame work: many live delays, and work handed over to the
// main thread from several threads at once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/host/App.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

void FreshHost() {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  Vantor::App::Init();
}

// One frame step of the host with 10,000 live delays (long ones, so none ends while measured),
// a quarter with a progress callback.
void BM_Step10kLiveDelays(benchmark::State& state) {
  FreshHost();
  int progress = 0;
  for (int i = 0; i < 10000; ++i) {
    std::function<void(float)> onUpdate;
    if (i % 4 == 0) onUpdate = [&progress](float) { ++progress; };
    Vantor::App::Delay(1e6f + float(i), [] {}, std::move(onUpdate));
  }
  eng::FrameRunner::Run(1);  // the delays join the active list
  Vantor::GlobalComponent& host = *Vantor::App::Host();
  for (auto _ : state) host.Update();
  benchmark::DoNotOptimize(progress);
  state.counters["delays"] = double(host.ActiveDelayCount());
  eng::Engine::Reset();
}
BENCHMARK(BM_Step10kLiveDelays)->Unit(benchmark::kMicrosecond);

#ifndef __EMSCRIPTEN__
// 1,000 actions queued from 4 threads (250 each) through RunOnMainThread, run by the frame loop's
// drain; one iteration ends when all have run on the main thread.
void BM_Hand1000ActionsOverFrom4Threads(benchmark::State& state) {
  FreshHost();
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  int ran = 0;
  for (auto _ : state) {
    ran = 0;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        while (!go.load(std::memory_order_acquire)) {
        }
        for (int i = 0; i < kEach; ++i) Vantor::App::RunOnMainThread([&ran] { ++ran; });
      });
    go.store(true, std::memory_order_release);
    while (ran < kThreads * kEach) eng::Engine::Get().Step(1.0f / 60.0f);
    for (auto& thread : threads) thread.join();
  }
  state.SetItemsProcessed(state.iterations() * kThreads * kEach);
  eng::Engine::Reset();
}
BENCHMARK(BM_Hand1000ActionsOverFrom4Threads)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

}  // namespace
