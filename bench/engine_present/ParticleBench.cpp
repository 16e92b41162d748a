// Cost of particle effects: the whole headless frame of a board-sized scene with four effects
// playing at once (the most the game shows together: two win cannons, a tube's confetti and a
// coloured burst), and the simulation alone.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "FrameFloor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/Renderer.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/content/BoardPictures.h"
#include "gameplay/content/GameEffects.h"

namespace {

using namespace eng;

// 200 shaded balls over the view, as in the board frame benchmark.
void AddBalls(const Camera& camera) {
  const float ppu = PictureMaker::PixelsPerUnitOnScreen(camera);
  const auto ball = nContent::BoardPictures::ShadedBall(PictureMaker::PixelsFor(1, ppu), {0.9f, 0.3f, 0.3f}, ppu);
  for (int i = 0; i < 200; ++i) {
    Object& o = GetWorld().CreateObject("ball");
    o.GetTransform().SetPosition({-7.2f + 1.6f * float(i % 10), -7.0f + 1.2f * float(i / 10 % 12), 0});
    o.AddComponent<SpriteRenderer>(ball).SetDrawOrder(1);
  }
}

// The four effects, looping so every measured frame is busy.
std::vector<ParticleSystem*> AddEffects(const Camera& camera) {
  const float w = camera.VisibleWidth(), h = camera.VisibleHeight();
  const std::pair<const char*, Vec3> placed[] = {
      {nContent::effects::kWinConfettiLeft, {-w / 2, -h / 2, 0}},
      {nContent::effects::kWinConfettiRight, {w / 2, -h / 2, 0}},
      {nContent::effects::kTubeConfettiLarge, {0, 2, 0}},
      {nContent::effects::kColorBurst, {0, -2, 0}},
  };
  std::vector<ParticleSystem*> out;
  for (const auto& [preset, at] : placed) {
    Object& o = GetWorld().CreateObject(preset);
    o.GetTransform().SetPosition(at);
    auto& effect = o.AddComponent<ParticleSystem>();
    effect.LoadSettings(preset);
    ParticleSettings looping = effect.Settings();
    looping.loop = true;
    effect.SetSettings(looping);
    effect.Play();
    out.push_back(&effect);
  }
  return out;
}

void BM_HeadlessFrameWithParticles(benchmark::State& state) {
  Camera* opened = eng::bench::OpenBenchScene(state, 8);
  if (!opened) return;
  Camera& camera = *opened;
  AddBalls(camera);
  const auto effects = AddEffects(camera);
  FrameRunner::RunSeconds(1.5f);  // let the effects fill up
  const eng::bench::FrameClock clock;
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  clock.Report(state);
  size_t particles = 0;
  for (auto* effect : effects) particles += effect->ParticleCount();
  state.counters["particles"] = double(particles);
  state.counters["draw_calls"] = Renderer::LastStats().drawCalls;
  eng::bench::CloseBenchScene();
}
BENCHMARK(BM_HeadlessFrameWithParticles)->Unit(benchmark::kMillisecond);

// Simulation only: one effect holding `range(0)` particles, stepped one frame.
void BM_ParticleSimulate(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine::Reset();
  ParticleSettings s = *ParticleSettings::Load(nContent::effects::kWinConfettiLeft);
  s.maxParticles = int(state.range(0));
  s.lifetime = 1e6f;
  s.bursts = {{0, Range(float(state.range(0)))}};
  auto& effect = GetWorld().CreateObject("effect").AddComponent<ParticleSystem>(s);
  effect.Play();
  for (auto _ : state) effect.Simulate(1.0f / 60.0f);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_ParticleSimulate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
