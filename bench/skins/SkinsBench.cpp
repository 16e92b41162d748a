// What the skins cost at start-up: reading the four catalogues, and loading the pictures the
// first board and its background need (fourteen balls, the cover, a tube, a lid, a theme) from
// the shipped PNG files. Run from the build folder (the assets must be built).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/present/Texture.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"

namespace {

using namespace nDataConfig::nItemConfig;

void LoadCatalogues() {
  BallConfig::Load();
  ThemeConfig::Load();
  TubeConfig::Load();
  LidConfig::Load();
}

void BM_LoadCatalogues(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  for (auto _ : state) {
    LoadCatalogues();
    benchmark::DoNotOptimize(BallConfig::GetAll().size());
  }
}
BENCHMARK(BM_LoadCatalogues)->Unit(benchmark::kMillisecond);

// Cold: every picture decoded from its file, as on the first frame of level 1.
void BM_FirstBoardPictures(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  LoadCatalogues();
  if (BallConfig::GetAll().empty() || !BallConfig::First()->GetBallPicture(1)) {
    state.SkipWithError("the skin pictures are not built");
    return;
  }
  for (auto _ : state) {
    ItemPicture::ClearCache();
    eng::Texture::ClearCache();
    const auto ball = BallConfig::First();
    for (int id = 1; id <= ball->MaxBallId(); ++id) benchmark::DoNotOptimize(ball->GetBallPicture(id));
    benchmark::DoNotOptimize(ball->coverImg.Get());
    benchmark::DoNotOptimize(TubeConfig::First()->tubeImg.Get());
    benchmark::DoNotOptimize(LidConfig::First()->lidImg.Get());
    benchmark::DoNotOptimize(ThemeConfig::First()->themeImg.Get());
  }
}
BENCHMARK(BM_FirstBoardPictures)->Unit(benchmark::kMillisecond);

// The largest of them alone: the full-screen theme.
void BM_ThemePicture(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  ThemeConfig::Load();
  for (auto _ : state) {
    ItemPicture::ClearCache();
    eng::Texture::ClearCache();
    benchmark::DoNotOptimize(ThemeConfig::First()->themeImg.Get());
  }
}
BENCHMARK(BM_ThemePicture)->Unit(benchmark::kMillisecond);

}  // namespace
