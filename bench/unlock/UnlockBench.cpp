// What the unlock progress and the coin wheel cost: drawing their pictures (once, while the
// game scene is built behind the loading screen) and the needle's steps of one frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "ui/unlock/GachaCoin.h"
#include "ui/unlock/UnlockArt.h"

namespace {

namespace art = nUI::nUnlockProgress::art;

// The wheel's half ring, its four highlights and its needle, as the pop-up draws them.
void BM_DrawWheelPictures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::WheelRing());
    for (size_t zone = 0; zone < art::kZoneColors.size(); ++zone) benchmark::DoNotOptimize(art::WheelZoneGlow(zone));
    benchmark::DoNotOptimize(art::Needle(300));
  }
}
BENCHMARK(BM_DrawWheelPictures)->Unit(benchmark::kMillisecond);

// The bars' track, fill and plate (built once for the four bars).
void BM_DrawBarPictures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::BarTrack(46));
    benchmark::DoNotOptimize(art::BarFill(46));
    benchmark::DoNotOptimize(art::PrizePlate(196));
  }
}
BENCHMARK(BM_DrawBarPictures)->Unit(benchmark::kMillisecond);

// One second of needle steps (sixty).
void BM_NeedleSecond(benchmark::State& state) {
  nUI::nEndGame::nGachaCoin::GachaCoin needle;
  needle.StartMove();
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) needle.Step();
    benchmark::DoNotOptimize(needle.currentAngle);
  }
}
BENCHMARK(BM_NeedleSecond);

}  // namespace
