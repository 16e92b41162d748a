// Headless frame cost (update + draw) of a busy board-sized scene at the default portrait size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "BenchScene.h"
#include "FrameFloor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/Renderer.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/content/BoardPictures.h"

namespace {

using namespace eng;

// Moves its object along a small circle, so every frame has transform work to do.
class Sway : public Component {
 public:
  explicit Sway(float phase) : phase_(phase) {}
  void Start() override { home_ = GetTransform().Position(); }
  void Update() override {
    phase_ += Time::DeltaTime() * 2;
    GetTransform().SetPosition(home_ + Vec3{0.1f * std::cos(phase_), 0.1f * std::sin(phase_), 0});
  }

 private:
  float phase_;
  Vec3 home_;
};

// Balls in a grid over the view, glass tubes behind every column of four.
void AddSprites(World& world, const Camera& camera, int count) {
  const float ppu = PictureMaker::PixelsPerUnitOnScreen(camera);
  const auto ball = nContent::BoardPictures::ShadedBall(PictureMaker::PixelsFor(1, ppu), {0.9f, 0.3f, 0.3f}, ppu);
  const auto tube = nContent::BoardPictures::GlassTube(PictureMaker::PixelsFor(1.3f, ppu), PictureMaker::PixelsFor(5.3f, ppu), ppu);
  const int columns = 10;
  for (int i = 0; i < count; ++i) {
    const bool isTube = i % 5 == 4;
    Object& o = world.CreateObject(isTube ? "tube" : "ball");
    o.GetTransform().SetPosition({-7.2f + 1.6f * float(i % columns), -7.0f + 1.2f * float(i / columns % 12), 0});
    auto& sprite = o.AddComponent<SpriteRenderer>(isTube ? tube : ball);
    sprite.SetDrawOrder(isTube ? 2 : 1);
    if (isTube) sprite.SetDrawMode(SpriteDrawMode::Sliced);
    o.AddComponent<Sway>(float(i));
  }
}

// Content of the measured scene. Each other kind of content (texts, particle systems) adds a
// line here when it lands, so the one benchmark keeps measuring the whole frame.
struct ScenePart {
  const char* what;
  int count;
  std::function<void(World&, const Camera&, int)> build;
};
const std::vector<ScenePart>& Parts() {
  static const std::vector<ScenePart> parts = {
      {"sprites", 200, AddSprites},
  };
  return parts;
}

void BM_HeadlessFrame(benchmark::State& state) {
  Camera* opened = eng::bench::OpenBenchScene(state, 8);
  if (!opened) return;
  Camera& camera = *opened;
  for (const auto& part : Parts()) part.build(GetWorld(), camera, part.count);
  FrameRunner::Run(2);  // starts, first uploads
  const eng::bench::FrameClock clock;
  for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
  clock.Report(state);
  state.counters["drawables"] = Renderer::LastStats().worldDrawables;
  state.counters["draw_calls"] = Renderer::LastStats().drawCalls;
  eng::bench::CloseBenchScene();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// The same scene in a real window (run under a display, e.g. xvfb-run): update, draw and
// present, with vsync off so the figure is the frame's cost, not the pacing.
void BM_WindowFrame(benchmark::State& state) {
  Camera* opened = eng::bench::OpenBenchScene(state, 8, /*window=*/true);
  if (!opened) return;
  Camera& camera = *opened;
  for (const auto& part : Parts()) part.build(GetWorld(), camera, part.count);
  FrameRunner::Run(2);
  const eng::bench::FrameClock clock;
  for (auto _ : state) {
    Engine::Get().Step(1.0f / 60.0f);
    Display::Present();
  }
  clock.Report(state);
  state.counters["draw_calls"] = Renderer::LastStats().drawCalls;
  eng::bench::CloseBenchScene();
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

// The floor of a frame that redraws the screen: one full-screen copy into the frame buffer.
void BM_FullScreenCopy(benchmark::State& state) {
  if (!eng::bench::OpenBenchScene(state, 8)) return;
  for (auto _ : state) state.SetIterationTime(eng::bench::FullScreenCopyMs(20) / 1000.0);  // the copies alone
  eng::bench::CloseBenchScene();
}
BENCHMARK(BM_FullScreenCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// Making the art for a level: one shaded ball at a phone's size.
void BM_MakeShadedBall(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nContent::BoardPictures::ShadedBall(int(state.range(0)), {0.2f, 0.6f, 1}, 100));
}
BENCHMARK(BM_MakeShadedBall)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
