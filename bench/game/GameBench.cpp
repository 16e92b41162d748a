// Whole-game figures: a frame of the largest shipped board with twenty balls in flight, the
// stuck check's share of a frame on that board, the time from a cold start to the first frame
// of level 1 that accepts taps (in process, and as the real binary from process start to its
// first frame), the cold start through the loading screen to the first frame that takes a tap
// (the menu for a returning player, level 1 for a new one), and the peak memory of a
// fifty-level autoplay of the real binary.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "bench/engine_present/FrameFloor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/Display.h"
#include "engine/present/Input.h"
#include "engine/present/Renderer.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/Ball.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "levels/solver/Solver.h"
#include "levels/GameData.h"
#include "levels/Initialization.h"
#include "playerdata/PersistentData.h"
#include "tools/content/Content.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiMenu.h"

namespace {

std::filesystem::path FreshDataDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("tubesort_bench_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// The real game on the headless harness, booted the way the app boots it.
// By default it returns once the loading screen has gone; `waitUntilLoaded` off, at once.
std::unique_ptr<game::HeadlessGame> OpenGame(const std::filesystem::path& dataDir, bool startFlow,
                                             bool waitUntilLoaded = true) {
  game::ResetProcess();
  game::HeadlessOptions options;
  options.dataDir = dataDir;
  options.startFlow = startFlow;
  options.quiet = true;
  options.waitUntilLoaded = waitUntilLoaded;
  auto harness = std::make_unique<game::HeadlessGame>(options);
  harness->Open();
  return harness;
}

void CloseGame(std::unique_ptr<game::HeadlessGame>& harness, const std::filesystem::path& dataDir) {
  harness.reset();
  std::filesystem::remove_all(dataDir);
}

size_t BallsOf(const nDataConfig::LevelData& level) {
  size_t balls = 0;
  for (const auto& tube : level.tubes)
    for (int id : tube) balls += id != 0;
  return balls;
}

// The shipped record with the most balls, among those with `tubes` tubes (0: any).
nDataConfig::LevelData LargestShippedBoard(size_t tubes = 0) {
  nDataConfig::LevelData best;
  size_t bestBalls = 0;
  const std::string root = eng::Paths::AssetDir().string();
  for (const char* map : {nLevelContent::kNormalMap, nLevelContent::kAlternativeMap, nLevelContent::kSpecialMap}) {
    const auto content = nLevelContent::LoadMap(root, map);
    for (const auto& entry : content.Entries()) {
      if (tubes > 0 && entry.level->tubes.size() != tubes) continue;
      if (const size_t balls = BallsOf(*entry.level); balls > bestBalls) bestBalls = balls, best = *entry.level;
    }
  }
  return best;
}

// The record loaded on the board as level `level` and played in until its balls have settled.
void LoadAndSettle(game::HeadlessGame& harness, const nDataConfig::LevelData& record, int level = 1) {
  auto& scene = harness.Scene();
  eng::FrameRunner::Run(2);
  scene.gameplay->LoadLevel(level, record, false, false, false);
  eng::FrameRunner::RunUntil([&] { return scene.gameplay->IsPlaying; }, 2000);
  eng::FrameRunner::RunSeconds(1.5f);
}

void ReportFrame(benchmark::State& state) {
  const eng::RenderStats stats = eng::Renderer::LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["drawables"] = stats.worldDrawables + stats.overlayDrawables;
  state.counters["cached"] = stats.cachedDrawables;
}

// Argument 1: update and draw (the figure that counts); 0: update alone, to see the split;
// 2: update and draw every drawable (the renderer's cache off), to see the gain.
void BM_FrameLargestBoardTwentyBallsFlying(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const auto dir = FreshDataDir("frame");
  auto harness = OpenGame(dir, /*startFlow=*/false);
  const nDataConfig::LevelData record = LargestShippedBoard();
  auto& scene = harness->Scene();
  LoadAndSettle(*harness, record);
  auto keepTwentyFlying = [&] {
    int flying = 0;
    for (auto* tube : scene.container->AllTubes)
      for (auto* ball : tube->balls) flying += ball->IsBallMoving;
    for (auto* tube : scene.container->AllTubes)
      for (auto* ball : tube->balls)
        if (flying < 20 && !ball->IsBallMoving) {
          ball->MoveToNewTubeFromBot(tube);
          ++flying;
        }
    return flying;
  };
  int flying = 0;
  eng::Renderer::SetEnabled(draw);
  eng::Renderer::SetCaching(state.range(0) != 2);
  const eng::bench::FrameClock clock;
  double composed = 0;
  for (auto _ : state) {
    flying = keepTwentyFlying();
    eng::Engine::Get().Step(1.0f / 60.0f);  // update and draw
    composed += eng::Renderer::LastStats().layerComposed;
  }
  clock.Report(state);
  state.counters["layer_composed"] = benchmark::Counter(composed, benchmark::Counter::kAvgIterations);
  state.counters["balls_flying"] = flying;
  ReportFrame(state);
  state.counters["tubes"] = double(record.tubes.size());
  eng::Renderer::SetEnabled(true);
  eng::Renderer::SetCaching(true);
  CloseGame(harness, dir);
}
BENCHMARK(BM_FrameLargestBoardTwentyBallsFlying)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The first two levels show the tutorial's pointer, which moves all the time; later levels rest.
constexpr int kPastTheTutorials = 30;

// A 16-tube board at rest in the real game. Argument 0: as it stands (nothing changed, nothing
// to draw); 1: the screen drawn again every frame (a window exposed), from the cached layer;
// 2: every drawable drawn every frame (the renderer's cache off).
void BM_FrameAtRest(benchmark::State& state) {
  const auto dir = FreshDataDir("rest");
  auto harness = OpenGame(dir, /*startFlow=*/false);
  const nDataConfig::LevelData record = LargestShippedBoard(16);
  nController::PersistentData::PlayingLevel().Value(kPastTheTutorials - 1);  // zero-based
  LoadAndSettle(*harness, record, kPastTheTutorials);
  eng::Renderer::SetCaching(state.range(0) != 2);
  eng::FrameRunner::Run(eng::Renderer::kSteadyFrames + 2);
  const eng::bench::FrameClock clock;
  for (auto _ : state) {
    if (state.range(0) == 1) eng::Renderer::RedrawScreen();
    eng::Engine::Get().Step(1.0f / 60.0f);
  }
  clock.Report(state);
  ReportFrame(state);
  state.counters["drawn"] = eng::Renderer::LastStats().drawn;
  state.counters["tubes"] = double(record.tubes.size());
  eng::Renderer::SetCaching(true);
  CloseGame(harness, dir);
}
BENCHMARK(BM_FrameAtRest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A dead end reached from `board` by random moves: a board with moves left that the solver
// proves cannot be won; nullopt when the walks find none.
std::optional<nGameplay::rules::Board> DeadEndFrom(const nGameplay::rules::Board& board) {
  std::mt19937 random(17);
  nLevelSolver::SolveOptions quick;
  quick.proveOptimal = false;
  quick.maxStates = 200'000;
  for (int walk = 0; walk < 40; ++walk) {
    nGameplay::rules::Board at = board;
    for (int step = 0; step < 400; ++step) {
      std::vector<nGameplay::rules::Move> moves;
      for (int from = 0; from < at.TubeCount(); ++from)
        for (int to = 0; to < at.TubeCount(); ++to)
          if (nGameplay::rules::CanMove(at, {from, to})) moves.push_back({from, to});
      if (moves.empty()) break;
      nGameplay::rules::ApplyMove(at, moves[random() % moves.size()]);
      const auto used = nController::WithoutUnusedTubes(at);
      if (nLevelSolver::Solve(used, quick).status == nLevelSolver::SolveStatus::Unsolvable) return at;
    }
  }
  return std::nullopt;
}

// The stuck check's share of a frame on the largest shipped board: one Update of the check
// while its search runs, a search started again whenever one ends. Argument 0: the board as
// shipped (the search finds a win); 1: a dead end reached from it (the search must visit every
// state the board can reach); 2: at rest with the verdict known (the board only compared).
// Counters: the frames one answer takes and the slowest frame.
void BM_StuckCheckFrameLargestBoard(benchmark::State& state) {
  const auto dir = FreshDataDir("stuck");
  auto harness = OpenGame(dir, /*startFlow=*/false);
  const nDataConfig::LevelData record = LargestShippedBoard();
  auto& scene = harness->Scene();
  LoadAndSettle(*harness, record);
  auto* check = nController::StuckBoardCheck::gInstance;
  nGameplay::rules::Board board = scene.container->model;
  if (state.range(0) == 1) {
    const auto deadEnd = DeadEndFrom(board);
    if (!deadEnd) {
      state.SkipWithError("no dead end found from the largest board");
      return;
    }
    board = *deadEnd;
  }
  // The check judges the board's state; two copies that differ only in tube order are two
  // boards to it but one state to the search, so each search does the same work.
  nGameplay::rules::Board swapped = board;
  std::swap(swapped.tubes[0], swapped.tubes[1]);
  bool useSwapped = false;
  double slowest = 0;
  long frames = 0, answers = 0;
  const bool atRest = state.range(0) == 2;
  for (auto _ : state) {
    if (!check->IsSearching() && !atRest) {
      state.PauseTiming();
      scene.container->model = (useSwapped = !useSwapped) ? swapped : board;
      ++answers;
      state.ResumeTiming();
    }
    const auto started = std::chrono::steady_clock::now();
    check->Update();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    ++frames;
  }
  state.counters["frames_per_answer"] = answers > 0 ? double(frames) / double(answers) : 0;
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["budget_ms"] = check->secondsPerFrame * 1000;
  state.counters["tubes"] = double(record.tubes.size());
  state.SetLabel(state.range(0) == 1 && !check->IsStuck() ? "no verdict" : "");
  harness.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StuckCheckFrameLargestBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor of a frame that redraws the screen: one full-screen copy into the frame buffer.
void BM_FullScreenCopy(benchmark::State& state) {
  const auto dir = FreshDataDir("copy");
  auto harness = OpenGame(dir, /*startFlow=*/false);
  for (auto _ : state) state.SetIterationTime(eng::bench::FullScreenCopyMs(20) / 1000.0);  // the copies alone
  CloseGame(harness, dir);
}
BENCHMARK(BM_FullScreenCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// Cold start of the engine and the game (start-up, level maps, catalogues, scene, level 1 load
// and fill) until the first frame whose taps reach the board (level 1 plays behind the
// loading screen, which may still be up). Process creation and dynamic linking are not
// included; the autoplay figure below runs the real binary.
void BM_StartToFirstPlayableFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshDataDir("start");
    const auto start = std::chrono::steady_clock::now();
    auto harness = OpenGame(dir, /*startFlow=*/true, /*waitUntilLoaded=*/false);
    auto& scene = harness->Scene();
    long frames = 0;
    while (!(scene.gameplay && scene.gameplay->IsPlaying) && frames < 5000) {
      eng::Engine::Get().Step(1.0f / 60.0f);
      ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    state.counters["frames"] = double(frames);
    state.PauseTiming();
    CloseGame(harness, dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPlayableFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The menu takes a tap on its Play button: it is the screen shown, and a tap in the middle of
// the button lands on the button (nothing covers it any more).
bool MenuTakesTaps() {
  auto* ui = nUI::UiController::gInstance;
  auto* menu = nUI::UiMenu::gInstance;
  if (!ui || !menu || ui->currentState != nUI::nUIState::Menu || !menu->btnPlay) return false;
  const eng::Object* button = menu->btnPlay;
  const auto* rect = button->GetComponent<eng::UIRect>();
  if (!button->ActiveInHierarchy() || !rect) return false;
  const eng::UIHit hit = eng::Canvas::RaycastAll(rect->ScreenRect().Center());
  return hit && (hit.object == button || hit.object->IsChildOf(*button));
}

bool LevelTakesTaps() {
  auto* gameplay = nController::GameplayController::gInstance;
  return game::IsLoaded() && gameplay && gameplay->IsPlaying;
}

// From Boot (the data folder and settings, the loading screen, the game scene built a piece per
// frame behind it, the bar and the fade) to the first frame that takes a tap, on the fixed
// 60 Hz clock. Argument 1: a returning player (the menu); 0: a new player (level 1). The time is
// the work the frames cost; `seconds_at_60Hz` is what a player at 60 frames per second waits.
void BM_ColdStartThroughLoadingScreen(benchmark::State& state) {
  const bool returning = state.range(0) != 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::ResetProcess();
    const auto dir = FreshDataDir(returning ? "returning" : "new_player");
    if (returning) {  // a player who has won a few levels
      eng::Paths::SetDataDir(dir);
      eng::Settings::Open(dir);
      nController::PersistentData::PlayingLevel().Value(5);
      eng::Settings::Close();
    }
    game::HeadlessOptions options;
    options.dataDir = dir;
    options.quiet = true;
    options.waitUntilLoaded = false;
    auto harness = std::make_unique<game::HeadlessGame>(options);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    harness->Open();  // boots and returns with the loading screen up
    frames = 0;
    while (!(returning ? game::IsLoaded() && MenuTakesTaps() : LevelTakesTaps()) && frames < 5000) {
      eng::Engine::Get().Step(1.0f / 60.0f);
      ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    state.PauseTiming();
    CloseGame(harness, dir);
    state.ResumeTiming();
  }
  state.counters["frames"] = double(frames);
  state.counters["seconds_at_60Hz"] = double(frames) / 60.0;
}
BENCHMARK(BM_ColdStartThroughLoadingScreen)
    ->ArgName("returning")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Runs the real binary headless with a fresh data folder and the given trailing arguments;
// answers its exit status (-1 when it did not exit normally) and its peak resident memory.
struct ChildRun {
  int exitStatus = -1;
  double peakRssMiB = 0;
};
ChildRun RunGameBinary(const std::filesystem::path& dir, const char* flag, const char* value) {
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1), dup2(devnull, 2);
    execl(TUBESORT_GAME_BINARY, "tubesort", "--headless", "--data-dir", dir.c_str(), flag, value, nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);  // this child's own figures, not every child's so far
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, double(usage.ru_maxrss) / 1024.0};
}

// The real binary from process start (loading its shared libraries included) until its first
// frame is drawn and it exits: what a player waits for.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  ChildRun run;
  for (auto _ : state) {
    state.PauseTiming();
    const auto dir = FreshDataDir("first_frame");
    state.ResumeTiming();
    run = RunGameBinary(dir, "--frames", "1");
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MiB"] = run.peakRssMiB;
  state.counters["exit_status"] = run.exitStatus;
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PeakMemoryOfFiftyLevelAutoplay(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshDataDir("autoplay");
    const ChildRun run = RunGameBinary(dir, "--autoplay", "50");
    state.counters["peak_rss_MB"] = run.peakRssMiB;
    state.counters["exit_status"] = run.exitStatus;
    std::filesystem::remove_all(dir);
  }
}
BENCHMARK(BM_PeakMemoryOfFiftyLevelAutoplay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
