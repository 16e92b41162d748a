#include "engine/present/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/DrawList.h"
#include "engine/present/Drawable.h"
#include "engine/present/RenderContext.h"

namespace eng {

namespace {
bool g_enabled = true;
bool g_caching = true;
RenderStats g_stats;
// Lives inside the installed hook: when an engine reset drops the hooks, this expires.
std::weak_ptr<int>& InstalledToken() {
  static std::weak_ptr<int> token;
  return token;
}

int DrawLayerOf(DrawLayer layer, RenderContext& context, const Camera& camera) {
  const auto drawables = Drawable::SortedForDrawing(layer);
  for (Drawable* d : drawables) {
    d->Draw(context, camera);
    context.ResetClip();
  }
  return int(drawables.size());
}

// One drawable's calls (or one part of them) in a frame's list.
struct DrawableCalls {
  uint64_t serial = 0;
  CommandRange range;
  int steadyFrames = 0;  // frames its calls stayed the same
};

// What a drawn picture depends on besides the drawables' calls.
struct Surroundings {
  uint64_t generation = 0;
  int width = 0, height = 0;
  Color clear;
  bool operator==(const Surroundings& o) const {
    return generation == o.generation && width == o.width && height == o.height && clear == o.clear;
  }
};

class FrameCache {
 public:
  void Render(const Camera* camera, Color clear, RenderStats& stats);
  void ForgetScreen() { screenValid_ = false; }
  // The screen and the layer: the next frame composes and draws everything.
  void ForgetAll() {
    screenValid_ = false;
    layerCalls_.clear();
  }

 private:
  void Record(const Camera* camera, SDL_Renderer* renderer, RenderStats& stats);
  // The drawable's calls from `begin` on, split where it began parts.
  void AddParts(uint64_t serial, uint32_t begin, size_t firstMark);
  // Marks each drawable steady or not against the last frame; true when nothing changed.
  bool CompareWithLastFrame();
  size_t SteadyPrefix() const;
  bool LayerHolds(size_t count) const;
  // Draws the first `count` drawables into the layer, and the layer onto the screen.
  bool ComposeLayer(SDL_Renderer* renderer, RenderContext& screen, size_t count);
  void PlayLayerCalls(RenderContext& context, size_t count);
  void ShowLayer(SDL_Renderer* renderer);
  void DropLayer();
  void KeepAsLastFrame();

  Surroundings now_;
  DrawList frame_, lastFrame_;
  std::vector<DrawableCalls> calls_, lastCalls_;
  std::unordered_map<uint64_t, size_t> lastIndex_;  // serial -> index in lastCalls_
  bool screenValid_ = false;
  bool screenPending_ = false;  // the last drawn frame stretched pictures that get a resampled copy
  Surroundings screen_;  // what the last drawn frame was drawn for

  // The layer: pixels in memory beside the headless screen, a target texture with a window.
  std::vector<uint8_t> layerPixels_;
  SDL_Texture* layer_ = nullptr;
  int composeCalls_ = 0;  // draw calls into a layer texture this frame
  Surroundings layerFor_;
  DrawList layerList_;
  std::vector<DrawableCalls> layerCalls_;
};

FrameCache& Cache() {
  // Never destroyed: its layer belongs to the renderer, which may be gone at exit.
  static FrameCache* cache = new FrameCache();
  return *cache;
}

void FrameCache::Record(const Camera* camera, SDL_Renderer* renderer, RenderStats& stats) {
  frame_.Clear();
  calls_.clear();
  RenderContext recorder(renderer, now_.width, now_.height);
  recorder.RecordInto(&frame_);
  auto recordLayer = [&](DrawLayer layer, const Camera& seenBy) {
    const auto drawables = Drawable::SortedForDrawing(layer);
    for (Drawable* d : drawables) {
      const uint32_t begin = frame_.Size();
      const size_t firstMark = frame_.Marks().size();
      d->Draw(recorder, seenBy);
      recorder.ResetClip();
      AddParts(d->CreationSerial(), begin, firstMark);
    }
    return int(drawables.size());
  };
  if (camera) stats.worldDrawables = recordLayer(DrawLayer::World, *camera);
  stats.overlayDrawables = recordLayer(DrawLayer::Overlay, camera ? *camera : Camera::Screen());
}

void FrameCache::AddParts(uint64_t serial, uint32_t begin, size_t firstMark) {
  const auto& marks = frame_.Marks();
  uint64_t key = serial;
  for (size_t m = firstMark; m <= marks.size(); ++m) {
    const uint32_t end = m < marks.size() ? marks[m].command : frame_.Size();
    if (end > begin) calls_.push_back({key, {begin, end}, 0});
    if (m == marks.size()) break;
    begin = end;
    // Pairs a part with itself in the last frame; a clash only costs a redraw.
    key = serial * 0x9E3779B97F4A7C15ull ^ (marks[m].key + 0x632BE59BD9B4E019ull);
  }
}

bool FrameCache::CompareWithLastFrame() {
  bool unchanged = screenValid_ && !screenPending_ && screen_ == now_ && calls_.size() == lastCalls_.size();
  bool indexed = false;
  for (size_t i = 0; i < calls_.size(); ++i) {
    DrawableCalls& c = calls_[i];
    size_t last = i;
    if (last >= lastCalls_.size() || lastCalls_[last].serial != c.serial) {
      unchanged = false;
      if (!indexed) {
        lastIndex_.clear();
        for (size_t j = 0; j < lastCalls_.size(); ++j) lastIndex_[lastCalls_[j].serial] = j;
        indexed = true;
      }
      const auto it = lastIndex_.find(c.serial);
      if (it == lastIndex_.end()) continue;  // new this frame
      last = it->second;
    }
    if (frame_.SameAs(c.range, lastFrame_, lastCalls_[last].range))
      c.steadyFrames = lastCalls_[last].steadyFrames + 1;
    else
      unchanged = false;
  }
  return unchanged;
}

size_t FrameCache::SteadyPrefix() const {
  size_t count = 0;
  while (count < calls_.size() && calls_[count].steadyFrames >= Renderer::kSteadyFrames) ++count;
  return count;
}

bool FrameCache::LayerHolds(size_t count) const {
  if (!(layerFor_ == now_) || layerCalls_.size() != count) return false;
  if (Display::HeadlessSurface() ? layerPixels_.empty() : !layer_) return false;
  for (size_t i = 0; i < count; ++i)
    if (layerCalls_[i].serial != calls_[i].serial || !layerList_.SameAs(layerCalls_[i].range, frame_, calls_[i].range))
      return false;
  return true;
}

SDL_Texture* MakeLayerTexture(SDL_Renderer* renderer, int width, int height) {
  SDL_RendererInfo info{};
  const Uint32 format = SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0
                            ? info.texture_formats[0]
                            : Uint32(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* layer = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!layer) {
    Log::Warning(std::string("No cached layer, every drawable draws: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
  return layer;
}

void FrameCache::DropLayer() {
  // A layer of an older renderer went with it.
  if (layer_ && layerFor_.generation == Display::Generation()) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layerPixels_.clear();
  layerList_.Clear();
  layerCalls_.clear();
}

void FrameCache::PlayLayerCalls(RenderContext& context, size_t count) {
  context.SetSteadySizes(true);
  context.Clear(now_.clear);
  for (size_t i = 0; i < count; ++i) {
    frame_.Play(context, calls_[i].range);
    context.ResetClip();
    const uint32_t begin = layerList_.Size();
    layerList_.Append(frame_, calls_[i].range);
    layerCalls_.push_back({calls_[i].serial, {begin, layerList_.Size()}, 0});
  }
  context.SetSteadySizes(false);
}

bool FrameCache::ComposeLayer(SDL_Renderer* renderer, RenderContext& screen, size_t count) {
  if (!(layerFor_ == now_)) DropLayer();
  layerFor_ = now_;
  layerList_.Clear();
  layerCalls_.clear();
  if (SDL_Surface* surface = Display::HeadlessSurface()) {
    // Drawn on the screen itself, then kept in memory.
    PlayLayerCalls(screen, count);
    SDL_RenderFlush(renderer);
    const size_t bytes = size_t(surface->pitch) * size_t(surface->h);
    layerPixels_.resize(bytes);
    SDL_LockSurface(surface);
    std::memcpy(layerPixels_.data(), surface->pixels, bytes);
    SDL_UnlockSurface(surface);
    return true;
  }
  if (!layer_) layer_ = MakeLayerTexture(renderer, now_.width, now_.height);
  if (!layer_) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, layer_);
  {
    RenderContext context(renderer, now_.width, now_.height);
    PlayLayerCalls(context, count);
    composeCalls_ = context.DrawCalls();
  }
  SDL_SetRenderTarget(renderer, target);
  SDL_RenderCopy(renderer, layer_, nullptr, nullptr);
  return true;
}

void FrameCache::ShowLayer(SDL_Renderer* renderer) {
  if (SDL_Surface* surface = Display::HeadlessSurface()) {
    // A plain copy: SDL's own blit of a whole screen is several times slower.
    SDL_RenderFlush(renderer);
    SDL_LockSurface(surface);
    std::memcpy(surface->pixels, layerPixels_.data(), std::min(layerPixels_.size(), size_t(surface->pitch) * size_t(surface->h)));
    SDL_UnlockSurface(surface);
    return;
  }
  SDL_RenderCopy(renderer, layer_, nullptr, nullptr);
}

void FrameCache::KeepAsLastFrame() {
  frame_.Swap(lastFrame_);
  calls_.swap(lastCalls_);
}

void FrameCache::Render(const Camera* camera, Color clear, RenderStats& stats) {
  SDL_Renderer* renderer = Display::Renderer();
  const Vec2 size = Display::TargetSize();
  now_ = {Display::Generation(), int(size.x), int(size.y), clear};
  Record(camera, renderer, stats);
  if (CompareWithLastFrame()) {
    stats.drawn = false;
    stats.cachedDrawables = int(calls_.size());
    KeepAsLastFrame();
    return;
  }
  size_t cached = SteadyPrefix();
  RenderContext context(renderer, now_.width, now_.height);
  if (cached > 0 && LayerHolds(cached)) {
    ShowLayer(renderer);
  } else if (cached > 0 && ComposeLayer(renderer, context, cached)) {
    stats.layerComposed = true;
  } else {
    cached = 0;
    context.Clear(clear);
  }
  for (size_t i = cached; i < calls_.size(); ++i) {
    frame_.Play(context, calls_[i].range);
    context.ResetClip();
  }
  stats.drawCalls += context.DrawCalls() + composeCalls_;
  composeCalls_ = 0;
  stats.cachedDrawables = int(cached);
  screenValid_ = true;
  screenPending_ = context.PendingCopies() > 0;
  screen_ = now_;
  KeepAsLastFrame();
}
}  // namespace

void Renderer::EnsureInstalled() {
  if (!InstalledToken().expired()) return;
  auto token = std::make_shared<int>(0);
  InstalledToken() = token;
  Engine::Get().AddHook(LoopPoint::Render, [token] {
    if (g_enabled && Display::IsOpen()) RenderFrame();
  });
}

void Renderer::RenderFrame() {
  const Camera* camera = Camera::Main();
  const Color clear = camera ? camera->BackgroundColor() : Color::Black();
  if (!g_caching || !Display::Renderer()) {
    RenderView(camera, true, clear);
    return;
  }
  RenderStats stats;
  Cache().Render(camera, clear, stats);
  g_stats = stats;
}

void Renderer::RenderView(const Camera* camera, bool withOverlay, std::optional<Color> clear) {
  SDL_Renderer* renderer = Display::Renderer();
  if (!renderer) return;
  Cache().ForgetScreen();  // the screen (or a capture target) is drawn over here
  const Vec2 size = Display::TargetSize();
  RenderContext context(renderer, int(size.x), int(size.y));
  if (clear) context.Clear(*clear);
  RenderStats stats;
  if (camera) stats.worldDrawables = DrawLayerOf(DrawLayer::World, context, *camera);
  if (withOverlay) stats.overlayDrawables = DrawLayerOf(DrawLayer::Overlay, context, camera ? *camera : Camera::Screen());
  stats.drawCalls = context.DrawCalls();
  g_stats = stats;
}

void Renderer::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Renderer::Enabled() { return g_enabled; }
void Renderer::SetCaching(bool caching) {
  g_caching = caching;
  Cache().ForgetScreen();  // the layer stays: it is checked against the drawables' calls anyway
}
bool Renderer::Caching() { return g_caching; }
void Renderer::RedrawScreen() { Cache().ForgetScreen(); }
void Renderer::Invalidate() { Cache().ForgetAll(); }
RenderStats Renderer::LastStats() { return g_stats; }

}  // namespace eng
