// One frame of the tween system with many tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace {

void BM_UpdateRunningTweens(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  auto& tweens = eng::TweenSystem::Instance();
  tweens.Clear();
  eng::Time::Reset();
  const int count = int(state.range(0));
  std::vector<float> values(count, 0.0f);
  for (int i = 0; i < count; ++i) {
    float* value = &values[i];
    // Endless yoyo loops keep every tween running for the whole measurement.
    tweens.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 1.0f + float(i % 7))
        .SetEase(eng::Ease(i % 31))
        .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    eng::Time::Advance(1.0f / 60.0f);
    tweens.Update();
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  tweens.Clear();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(10000);

// Churn of short tweens: built, completed and recycled every few frames.
void BM_ShortTweensChurn(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  auto& tweens = eng::TweenSystem::Instance();
  tweens.Clear();
  eng::Time::Reset();
  float value = 0;
  int completions = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      tweens.FromTo([&value](float v) { value = v; }, 0.0f, 1.0f, 0.05f).OnComplete([&completions] { ++completions; });
    eng::Time::Advance(1.0f / 60.0f);
    tweens.Update();
  }
  benchmark::DoNotOptimize(completions);
  tweens.Clear();
}
BENCHMARK(BM_ShortTweensChurn);

}  // namespace
