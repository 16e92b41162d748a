#include "engine/present/Renderer.h"

#include <SDL.h>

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

// One drawable's calls in a frame's list.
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
  void Invalidate() { screenValid_ = false; }

 private:
  void Record(const Camera* camera, SDL_Renderer* renderer, RenderStats& stats);
  // Marks each drawable steady or not against the last frame; true when nothing changed.
  bool CompareWithLastFrame();
  size_t SteadyPrefix() const;
  bool LayerHolds(size_t count) const;
  bool ComposeLayer(SDL_Renderer* renderer, size_t count, RenderStats& stats);
  void DropLayer();
  void KeepAsLastFrame();

  Surroundings now_;
  DrawList frame_, lastFrame_;
  std::vector<DrawableCalls> calls_, lastCalls_;
  std::unordered_map<uint64_t, size_t> lastIndex_;  // serial -> index in lastCalls_
  bool screenValid_ = false;
  bool screenPending_ = false;  // the last drawn frame stretched pictures that get a resampled copy
  Surroundings screen_;  // what the last drawn frame was drawn for

  SDL_Texture* layer_ = nullptr;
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
      d->Draw(recorder, seenBy);
      recorder.ResetClip();
      calls_.push_back({d->CreationSerial(), {begin, frame_.Size()}, 0});
    }
    return int(drawables.size());
  };
  if (camera) stats.worldDrawables = recordLayer(DrawLayer::World, *camera);
  stats.overlayDrawables = recordLayer(DrawLayer::Overlay, camera ? *camera : Camera::Screen());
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
  if (!layer_ || !(layerFor_ == now_) || layerCalls_.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (layerCalls_[i].serial != calls_[i].serial || !layerList_.SameAs(layerCalls_[i].range, frame_, calls_[i].range))
      return false;
  return true;
}

void FrameCache::DropLayer() {
  // A layer of an older renderer went with it.
  if (layer_ && layerFor_.generation == Display::Generation()) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layerList_.Clear();
  layerCalls_.clear();
}

bool FrameCache::ComposeLayer(SDL_Renderer* renderer, size_t count, RenderStats& stats) {
  if (layer_ && (layerFor_.generation != now_.generation || layerFor_.width != now_.width ||
                 layerFor_.height != now_.height))
    DropLayer();
  if (!layer_) {
    SDL_RendererInfo info{};
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    if (SDL_Surface* surface = Display::HeadlessSurface())
      format = surface->format->format;
    else if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0)
      format = info.texture_formats[0];
    layer_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, now_.width, now_.height);
    if (!layer_) {
      Log::Warning(std::string("No cached layer, every drawable draws: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  }
  layerFor_ = now_;
  layerList_.Clear();
  layerCalls_.clear();
  SDL_Texture* screen = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, layer_);
  {
    RenderContext context(renderer, now_.width, now_.height);
    context.SetSteadySizes(true);
    context.Clear(now_.clear);
    for (size_t i = 0; i < count; ++i) {
      frame_.Play(context, calls_[i].range);
      context.ResetClip();
      const uint32_t begin = layerList_.Size();
      layerList_.Append(frame_, calls_[i].range);
      layerCalls_.push_back({calls_[i].serial, {begin, layerList_.Size()}, 0});
    }
    stats.drawCalls += context.DrawCalls();
  }
  SDL_SetRenderTarget(renderer, screen);
  stats.layerComposed = true;
  return true;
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
  if (cached > 0 && !LayerHolds(cached) && !ComposeLayer(renderer, cached, stats)) cached = 0;
  RenderContext context(renderer, now_.width, now_.height);
  if (cached > 0)
    SDL_RenderCopy(renderer, layer_, nullptr, nullptr);
  else
    context.Clear(clear);
  for (size_t i = cached; i < calls_.size(); ++i) {
    frame_.Play(context, calls_[i].range);
    context.ResetClip();
  }
  stats.drawCalls += context.DrawCalls();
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
  Cache().Invalidate();  // the screen (or a capture target) is drawn over here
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
  Cache().Invalidate();
}
bool Renderer::Caching() { return g_caching; }
void Renderer::Invalidate() { Cache().Invalidate(); }
RenderStats Renderer::LastStats() { return g_stats; }

}  // namespace eng
