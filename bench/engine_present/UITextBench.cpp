// Cost of UI text: the headless frame of a board-sized scene with 40 texts on a canvas (texts
// unchanged, the usual frame; one counter changing every frame, as while coins count up; every
// text changing, the worst case), and drawing one text into its picture.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScene.h"
#include "FrameFloor.h"
#include "UITextScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/Renderer.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/TextLayout.h"
#include "engine/present/ui/UIFonts.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/content/BoardPictures.h"

namespace bench {

using namespace eng;

// The sample lines are in scripts the game's own texts may not hold: they draw with the fonts
// cut for the engine's samples (see assets/), not the game's.
const bool kSampleFonts = (UIFonts::SetFontDir(TUBESORT_TEST_FONT_DIR), true);

std::vector<UIText*> AddUITexts(World& world, const Camera& /*camera*/, int count) {
  static const char* const kLines[] = {"Level 128", "关卡 128", "レベル 128", "레벨 128", "PLAY", "开始", "시작",
                                       "12345", "Excellent!", "太棒了！", "すばらしい！", "훌륭해요!"};
  Object& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  std::vector<UIText*> texts;
  for (int i = 0; i < count; ++i) {
    Object& o = world.CreateObject("text", &root);
    const bool paragraph = i % 10 == 9;
    RequireRect(o).Place({0.5f, 1}, {0.5f, 1}, {float(i % 4) * 260 - 390, -60 - float(i / 4) * 180},
                         {paragraph ? 1000.0f : 240.0f, 160});
    auto& text = o.AddComponent<UIText>(paragraph ? "Sort the balls so every tube holds one colour. 把球分类。공을 정렬하세요."
                                                  : kLines[i % 12]);
    text.SetFontSize(paragraph ? 40.0f : 48.0f + float(i % 3) * 12);
    if (i % 3 == 0) text.SetOutline(3, {0.1f, 0.1f, 0.3f, 1});
    texts.push_back(&text);
  }
  return texts;
}

namespace {

void AddBoard(World& world, const Camera& camera) {
  const float ppu = PictureMaker::PixelsPerUnitOnScreen(camera);
  const auto ball = nContent::BoardPictures::ShadedBall(PictureMaker::PixelsFor(1, ppu), {0.9f, 0.3f, 0.3f}, ppu);
  for (int i = 0; i < 200; ++i) {
    Object& o = world.CreateObject("ball");
    o.GetTransform().SetPosition({-7.2f + 1.6f * float(i % 10), -7.0f + 1.2f * float(i / 10 % 12), 0});
    o.AddComponent<SpriteRenderer>(ball).SetDrawOrder(1);
  }
}

// Arguments: texts on the canvas (0: the board alone, for comparison), texts changed per frame
// (0: steady, 1: a counter, 40: all).
void BM_HeadlessFrameWithTexts(benchmark::State& state) {
  Camera* opened = eng::bench::OpenBenchScene(state, 8);
  if (!opened) return;
  Camera& camera = *opened;
  AddBoard(GetWorld(), camera);
  const std::vector<UIText*> texts = AddUITexts(GetWorld(), camera, int(state.range(0)));
  FrameRunner::Run(2);  // first pictures and uploads
  const size_t changing = size_t(state.range(1));
  int counter = 0;
  const eng::bench::FrameClock clock;
  for (auto _ : state) {
    ++counter;
    for (size_t i = 0; i < changing && i < texts.size(); ++i) texts[i]->SetText(std::to_string(counter + int(i)));
    Engine::Get().Step(1.0f / 60.0f);
  }
  clock.Report(state);
  state.counters["texts"] = double(texts.size());
  state.counters["draw_calls"] = Renderer::LastStats().drawCalls;
  eng::bench::CloseBenchScene();
}
BENCHMARK(BM_HeadlessFrameWithTexts)
    ->Args({0, 0})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Args({40, 40})
    ->ArgNames({"texts", "changing"})
    ->Unit(benchmark::kMillisecond);

// One text into its picture at a phone's size (48 pixels), per script.
void BM_RenderText(benchmark::State& state) {
  static const char* const kTexts[] = {"Level 128", "关卡 128", "레벨 128",
                                       "Sort the balls so every tube holds one colour. 把球分类。공을 정렬하세요."};
  TextStyle style;
  style.pixelSize = 48;
  const char* text = kTexts[state.range(0)];
  const int wrap = state.range(0) == 3 ? 500 : 0;
  for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Render(text, style, wrap));
  state.SetLabel(text);
}
BENCHMARK(BM_RenderText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
