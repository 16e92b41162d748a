// Time to append 10,000 analytics events to analytics.jsonl, rule checks and rotation included.
#include <chrono>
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

// The same with a collector address: each event also goes to the queue on disk. The batch and
// the interval are too large for a request to start, so only the queue's appends are timed.
void AppendTenThousandEventsWithACollector(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tubesort-sink-bench-collector";
  eng::Paths::SetDataDir(folder);
  eng::Log::SetInfoEnabled(false);
  const platform::AnalyticsEvent event{
      "level_win", {{"level", "42"}, {"mode", "normal"}, {"time_spent", "73"}, {"placement", "ingame_to_endgame"}}};
  const platform::LocalCollectorOptions collector{.url = "http://127.0.0.1:9/collect",
                                                  .batchSize = 1'000'000,
                                                  .flushInterval = std::chrono::hours(1),
                                                  .maxQueueBytes = std::uintmax_t{1} << 30};
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    platform::LocalAnalytics analytics({}, collector);
    analytics.SetUserProperty("memory_size", "8192");
    for (int i = 0; i < 10'000; ++i) analytics.LogEvent(event);
    benchmark::DoNotOptimize(analytics.Collector()->Counts().waiting);
  }
  std::filesystem::remove_all(folder);
  eng::Paths::SetDataDir({});
}
BENCHMARK(AppendTenThousandEventsWithACollector)->Unit(benchmark::kMillisecond);

}  // namespace
