// Frame time of the screens: the menu as a returning player sees it, the end-of-level screen
// while its show animation and delayed sequence run (shown again every two seconds, so every
// measured frame animates), and the skin shop at rest, sliding between tabs and opening.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game/HeadlessGame.h"
#include "bench/engine_present/FrameFloor.h"
#include "engine/core/Engine.h"
#include "engine/present/Renderer.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiController.h"
#include "ui/skin/UiSkin.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kReturningPlayerLevel = 12;  // past the tutorials, no special offer pending

std::filesystem::path FreshDataDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tubesort_bench_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// A returning player's game, started the way the app starts, stepped until the menu shows.
std::unique_ptr<game::HeadlessGame> OpenOnMenu(const std::filesystem::path& dataDir) {
  game::ResetProcess();
  game::HeadlessOptions options;
  options.dataDir = dataDir;
  options.quiet = true;
  {
    // The first opening writes the player's data; the second is the returning player.
    auto first = std::make_unique<game::HeadlessGame>(options);
    first->Open();
    nController::PersistentData::PlayingLevel().Value(kReturningPlayerLevel);
  }
  auto harness = std::make_unique<game::HeadlessGame>(options);
  harness->Open();
  harness->RunUntil([] {
    auto* ui = nUI::UiController::gInstance;
    return ui && ui->currentState == nUI::nUIState::Menu;
  }, 60 * 30);
  harness->StepSeconds(2.0f);  // the menu's show animation has ended
  return harness;
}

void CloseGame(std::unique_ptr<game::HeadlessGame>& harness, const std::filesystem::path& dataDir) {
  harness.reset();
  std::filesystem::remove_all(dataDir);
}

// The menu at rest. Argument 0: as it stands; 1: the screen drawn again every frame.
void BM_FrameMenu(benchmark::State& state) {
  const auto dir = FreshDataDir("menu");
  auto harness = OpenOnMenu(dir);
  const eng::bench::FrameClock clock;
  for (auto _ : state) {
    if (state.range(0) == 1) eng::Renderer::RedrawScreen();
    eng::Engine::Get().Step(kFrameSeconds);
  }
  clock.Report(state);
  state.counters["drawn"] = eng::Renderer::LastStats().drawn;
  CloseGame(harness, dir);
}
BENCHMARK(BM_FrameMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The end-of-level screen animating: hidden and shown again every two seconds of frames.
void BM_FrameEndScreenAnimating(benchmark::State& state) {
  const auto dir = FreshDataDir("endgame");
  auto harness = OpenOnMenu(dir);
  auto* ui = nUI::UiController::gInstance;
  constexpr int kFramesPerShow = 120;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerShow == 0) {
      state.PauseTiming();
      ui->ShowNone();
      harness->StepSeconds(1.0f);  // whatever was shown has finished hiding
      ui->ShowEndGame();
      state.ResumeTiming();
    }
    eng::Engine::Get().Step(kFrameSeconds);
  }
  CloseGame(harness, dir);
}
BENCHMARK(BM_FrameEndScreenAnimating)->Unit(benchmark::kMillisecond);

// The skin shop. Argument 0: at rest on its first tab; 1: a tab tapped every 0.3 s, so a slide
// between two pages of cells is always under way; 2: opened from the menu again every two
// seconds (its show animation, and every cell of the first tab waking and reading the store).
void BM_FrameShop(benchmark::State& state) {
  const auto dir = FreshDataDir("shop");
  auto harness = OpenOnMenu(dir);
  auto* ui = nUI::UiController::gInstance;
  ui->ShowSkin();
  harness->StepSeconds(2.0f);
  auto* tabs = nUI::nPanel::UiSkin::gInstance->tabManager;
  constexpr int kFramesPerTab = 18, kFramesPerOpening = 120;
  int frame = 0;
  for (auto _ : state) {
    if (state.range(0) == 1 && frame % kFramesPerTab == 0)
      tabs->ClickButton((tabs->currentTabIndex + 1) % nUI::nSkin::SkinTabManager::kTabCount);
    if (state.range(0) == 2 && frame % kFramesPerOpening == 0) {
      state.PauseTiming();
      ui->ShowMenu();
      harness->StepSeconds(1.0f);
      ui->ShowSkin();
      state.ResumeTiming();
    }
    ++frame;
    eng::Engine::Get().Step(kFrameSeconds);
  }
  CloseGame(harness, dir);
}
BENCHMARK(BM_FrameShop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
