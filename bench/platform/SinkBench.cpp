// Time to append 10,000 analytics events to analytics.jsonl, rule checks and rotation included.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/LocalServices.h"

namespace {

void AppendTenThousandEvents(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tubesort-sink-bench";
  eng::Paths::SetDataDir(folder);
  eng::Log::SetInfoEnabled(false);  // the "track_event: " lines would time the console
  const platform::AnalyticsEvent event{
      "level_win", {{"level", "42"}, {"mode", "normal"}, {"time_spent", "73"}, {"placement", "ingame_to_endgame"}}};
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    platform::LocalAnalytics analytics;
    analytics.SetUserProperty("memory_size", "8192");
    for (int i = 0; i < 10'000; ++i) analytics.LogEvent(event);
    benchmark::DoNotOptimize(analytics.DroppedRecords());
  }
  std::filesystem::remove_all(folder);
  eng::Paths::SetDataDir({});
}
BENCHMARK(AppendTenThousandEvents)->Unit(benchmark::kMillisecond);

}  // namespace
