#pragma once
// The floor of any frame that redraws the screen: one copy of a full-screen picture into the
// display's frame buffer (what the renderer's cached layer costs a frame). Frame benchmarks
// print it next to their own figure, measured in the same run on the same display.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/present/Display.h"
#include "engine/present/Renderer.h"

namespace eng::bench {

namespace detail {
// Headless: the screen's pixels copied in from a buffer of the same size, as the renderer
// copies its cached layer.
inline void CopyIntoSurface(SDL_Surface* surface, const std::vector<uint8_t>& from) {
  SDL_LockSurface(surface);
  std::memcpy(surface->pixels, from.data(), from.size());
  SDL_UnlockSurface(surface);
  benchmark::ClobberMemory();
}
}  // namespace detail

// Milliseconds of one full-screen copy into the frame buffer, the average of `repeats`; 0
// without a display. Headless: a copy of the screen's bytes; window: a full-screen texture
// copied by the renderer.
inline double FullScreenCopyMs(int repeats = 300) {
  SDL_Renderer* renderer = Display::Renderer();
  if (!renderer || repeats <= 0) return 0;
  double ms = 0;
  if (SDL_Surface* surface = Display::HeadlessSurface()) {
    SDL_RenderFlush(renderer);
    const std::vector<uint8_t> from(size_t(surface->pitch) * size_t(surface->h), 128);
    detail::CopyIntoSurface(surface, from);  // warm
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) detail::CopyIntoSurface(surface, from);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  } else {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Display::Width(), Display::Height());
    if (!picture) return 0;
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);  // warm
    SDL_RenderFlush(renderer);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
      SDL_RenderCopy(renderer, picture, nullptr, nullptr);
      SDL_RenderFlush(renderer);
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    SDL_DestroyTexture(picture);
  }
  Renderer::RedrawScreen();  // the screen was drawn over
  return ms / repeats;
}

// Times the benchmark's loop itself, so the frame can be shown as a number of full-screen copies.
class FrameClock {
 public:
  FrameClock() : start_(std::chrono::steady_clock::now()) {}
  // Sets full_screen_copy_ms and frame_in_copies (the frame's cost over one copy).
  void Report(benchmark::State& state) const {
    const double frames = double(state.iterations());
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count() / (frames > 0 ? frames : 1);
    const double copyMs = FullScreenCopyMs();
    state.counters["full_screen_copy_ms"] = copyMs;
    state.counters["frame_in_copies"] = copyMs > 0 ? frameMs / copyMs : 0;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace eng::bench
