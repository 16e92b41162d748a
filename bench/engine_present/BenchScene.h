#pragma once
// The set-up every presentation benchmark shares: a fresh engine on a display (headless unless
// asked otherwise) with one camera, and its teardown.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"

namespace eng::bench {

// The camera of a fresh scene, or nullptr (the benchmark is then skipped with a reason).
inline Camera* OpenBenchScene(benchmark::State& state, float orthographicSize, bool window = false) {
  Log::SetConsoleEnabled(false);
  Engine::Reset();
  DisplayOptions options;
  options.headless = !window;
  options.vsync = false;
  if (!Display::Init(options) || Display::IsHeadless() == window) {
    state.SkipWithError(window ? "no window display (run under a display server, e.g. xvfb-run)"
                               : "no headless display");
    Display::Shutdown();
    return nullptr;
  }
  Camera& camera = GetWorld().CreateObject("camera").AddComponent<Camera>();
  camera.SetOrthographicSize(orthographicSize);
  return &camera;
}

inline void CloseBenchScene() {
  Engine::Reset();
  Display::Shutdown();
}

}  // namespace eng::bench
