// A frame of the real game with a flight of twenty coins in the air over a level, on its way
// from a tube to the coin counter: a new flight starts as soon as the last one has landed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game/HeadlessGame.h"
#include "bench/engine_present/FrameFloor.h"
#include "engine/core/Engine.h"
#include "engine/present/Renderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "levels/format/LevelFormat.h"
#include "ui/coins/CoinController.h"

namespace {

using nUI::nButtonCoin::CoinController;

// Argument 1: update and draw (the figure that counts); 0: update alone, to see the split.
void BM_FrameTwentyCoinsFlying(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tubesort_bench_coins_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  game::ResetProcess();
  game::HeadlessOptions options;
  options.dataDir = dir;
  options.startFlow = false;
  options.quiet = true;
  auto harness = std::make_unique<game::HeadlessGame>(options);
  harness->Open();
  harness->Step(2);
  const nDataConfig::LevelData board{"coins", {{0, 1, 2, 1}, {0, 2, 1, 2}, {0, 1, 2, 1}, {0, 2, 1, 2}, {0, 0, 0, 0}}, {}};
  harness->Scene().gameplay->LoadLevel(30, board, false, false, false);
  harness->WaitUntilPlaying(2000);
  harness->StepSeconds(1.5f);

  CoinController& coins = *CoinController::gInstance;
  const eng::Vec3 from = harness->TubeAt(0).GetTransform().Position();
  eng::Renderer::SetEnabled(state.range(0) != 0);
  const eng::bench::FrameClock clock;
  double flying = 0;
  for (auto _ : state) {
    if (coins.FlyingCoinCount() == 0) coins.FlyCoinVfx(20, from);
    flying += double(coins.FlyingCoinCount());
    eng::Engine::Get().Step(1.0f / 60.0f);
  }
  clock.Report(state);
  state.counters["coins_flying"] = benchmark::Counter(flying, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = eng::Renderer::LastStats().drawCalls;
  eng::Renderer::SetEnabled(true);
  harness.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameTwentyCoinsFlying)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
