// Solver time over the shipped levels (median and worst level), and the time the generator
// takes for the whole shipped set.
//
//   solver_bench --benchmark_filter=FirstSolution   every shipped level, one core
//   solver_bench --benchmark_filter=Minimum         proof of the minimum, every 10th level
//   solver_bench --benchmark_filter=Prove           proof of the minimum, every shipped level
//   solver_bench --benchmark_filter=Generate        the whole set, all cores (tens of seconds)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_set>

#include "levels/solver/Solver.h"
#include "tools/content/Content.h"
#include "tools/levelgen/lib/Generator.h"
#include "tools/levelgen/lib/Pools.h"

namespace {

struct ShippedBoard {
  std::string id;
  nGameplay::rules::Board board;
};

std::string AssetRoot() {
  const char* root = std::getenv("TUBESORT_ASSETS");
  return root ? root : TUBESORT_BENCH_ASSET_DIR;
}

// Every shipped level as it is played: hidden balls where the normal pools use them.
const std::vector<ShippedBoard>& ShippedBoards() {
  static const std::vector<ShippedBoard> boards = [] {
    std::vector<ShippedBoard> all;
    for (const auto& [path, special] : {std::pair{nLevelContent::kNormalMap, false},
                                        std::pair{nLevelContent::kAlternativeMap, false},
                                        std::pair{nLevelContent::kSpecialMap, true}}) {
      const nLevelContent::LoadedMap loaded = nLevelContent::LoadMap(AssetRoot(), path);
      for (const auto& entry : loaded.Entries()) {
        const bool hide = !special && nDataConfig::IsHideLevel(entry.index);
        all.push_back({entry.level->puzzle_id, nLevelContent::BoardOf(*entry.level, hide)});
      }
    }
    return all;
  }();
  return boards;
}

// Solves the boards one after the other and reports the median and worst time per level.
void SolveEach(benchmark::State& state, const nLevelSolver::SolveOptions& options, size_t stride) {
  const auto& boards = ShippedBoards();
  if (boards.empty()) {
    state.SkipWithError("no shipped levels found (TUBESORT_ASSETS)");
    return;
  }
  std::vector<double> millis;
  size_t solved = 0, optimal = 0, overOneSecond = 0;
  std::string worstId;
  for (auto _ : state) {
    millis.clear();
    solved = optimal = overOneSecond = 0;
    double worst = -1;
    for (size_t i = 0; i < boards.size(); i += stride) {
      const auto started = std::chrono::steady_clock::now();
      const nLevelSolver::SolveResult result = nLevelSolver::Solve(boards[i].board, options);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      millis.push_back(ms);
      overOneSecond += ms > 1000.0 ? 1 : 0;
      solved += result.status == nLevelSolver::SolveStatus::Solved ? 1 : 0;
      optimal += result.optimal ? 1 : 0;
      if (ms > worst) {
        worst = ms;
        worstId = boards[i].id;
      }
    }
  }
  std::sort(millis.begin(), millis.end());
  state.counters["levels"] = static_cast<double>(millis.size());
  state.counters["solved"] = static_cast<double>(solved);
  state.counters["proven_minimum"] = static_cast<double>(optimal);
  state.counters["median_ms"] = millis[millis.size() / 2];
  state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
  state.counters["worst_ms"] = millis.back();
  state.counters["over_1s"] = static_cast<double>(overOneSecond);
  state.SetLabel("worst: " + worstId);
}

void BM_FirstSolutionEveryShippedLevel(benchmark::State& state) {
  nLevelSolver::SolveOptions options;
  options.proveOptimal = false;
  SolveEach(state, options, 1);
}
BENCHMARK(BM_FirstSolutionEveryShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The solver's own defaults: a solution, then the proof of its minimum.
void BM_ProveEveryShippedLevel(benchmark::State& state) { SolveEach(state, nLevelSolver::SolveOptions{}, 1); }
BENCHMARK(BM_ProveEveryShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MinimumEveryTenthShippedLevel(benchmark::State& state) {
  SolveEach(state, nLevelGen::GeneratorSolveOptions(), 10);
}
BENCHMARK(BM_MinimumEveryTenthShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GenerateShippedSet(benchmark::State& state) {
  size_t levels = 0;
  for (auto _ : state) {
    std::unordered_set<std::string> used;
    levels = 0;
    for (const auto& pool : nLevelGen::ShippedPools())
      levels += nLevelGen::GeneratePool(pool, nLevelGen::kShippedSeed, 0, used).levels.size();
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["threads"] = static_cast<double>(std::max(1u, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_GenerateShippedSet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
