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

// Pixels of the first drawables of a frame, composed once and kept, with the calls they were
// composed from. In memory beside the headless screen; a target texture with a window.
struct Snapshot {
  Surroundings madeFor;
  DrawList list;
  std::vector<DrawableCalls> calls;
  std::vector<uint8_t> pixels;
  SDL_Texture* texture = nullptr;
  bool valid = false;

  size_t Count() const { return calls.size(); }
  // Whether it holds exactly the first Count() drawables of `frame`.
  bool HoldsStartOf(const Surroundings& now, const DrawList& frame, const std::vector<DrawableCalls>& frameCalls) const;
  void Remember(const Surroundings& now, const DrawList& frame, const std::vector<DrawableCalls>& frameCalls,
                size_t count);
  void Drop();
};

class FrameCache {
 public:
  void Render(const Camera* camera, Color clear, RenderStats& stats);
  void ForgetScreen() { screenValid_ = false; }
  // The screen and the layer: the next frame composes and draws everything.
  void ForgetAll() {
    screenValid_ = false;
    base_.valid = top_.valid = false;
  }

 private:
  void Record(const Camera* camera, SDL_Renderer* renderer, RenderStats& stats);
  // The drawable's calls from `begin` on, split where it began parts.
  void AddParts(uint64_t serial, uint32_t begin, size_t firstMark);
  // Marks each drawable steady or not against the last frame; true when nothing changed.
  bool CompareWithLastFrame();
  // How many drawables from the first on have been unchanged for `frames` frames.
  size_t SteadyPrefix(int frames) const;
  // Composes the layer of the first `count` drawables and leaves it on the screen.
  bool ComposeLayer(SDL_Renderer* renderer, RenderContext& screen, size_t count);
  bool ComposeInMemory(SDL_Renderer* renderer, RenderContext& screen, size_t base, size_t count);
  bool ComposeInTextures(SDL_Renderer* renderer, size_t base, size_t count);
  void PlayInto(RenderContext& context, size_t from, size_t to) const;
  void ShowLayer(SDL_Renderer* renderer);
  void KeepAsLastFrame();

  Surroundings now_;
  DrawList frame_, lastFrame_;
  std::vector<DrawableCalls> calls_, lastCalls_;
  std::unordered_map<uint64_t, size_t> lastIndex_;  // serial -> index in lastCalls_
  bool screenValid_ = false;
  bool screenPending_ = false;  // the last drawn frame stretched pictures that get a resampled copy
  Surroundings screen_;  // what the last drawn frame was drawn for

  // The layer is composed in two steps: `base_` holds the drawables settled for long (the
  // backdrop, the tubes, balls long at rest), `top_` the base and every steady drawable after
  // it. When a drawable that came to rest lately moves again, only the top is composed again,
  // from the base.
  Snapshot base_, top_;
  int composeCalls_ = 0;  // draw calls into layer textures this frame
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

size_t FrameCache::SteadyPrefix(int frames) const {
  size_t count = 0;
  while (count < calls_.size() && calls_[count].steadyFrames >= frames) ++count;
  return count;
}

bool Snapshot::HoldsStartOf(const Surroundings& now, const DrawList& frame,
                            const std::vector<DrawableCalls>& frameCalls) const {
  if (!valid || !(madeFor == now) || calls.size() > frameCalls.size()) return false;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].serial != frameCalls[i].serial || !list.SameAs(calls[i].range, frame, frameCalls[i].range))
      return false;
  return true;
}

void Snapshot::Remember(const Surroundings& now, const DrawList& frame, const std::vector<DrawableCalls>& frameCalls,
                        size_t count) {
  madeFor = now;
  list.Clear();
  calls.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t begin = list.Size();
    list.Append(frame, frameCalls[i].range);
    calls.push_back({frameCalls[i].serial, {begin, list.Size()}, 0});
  }
  valid = true;
}

void Snapshot::Drop() {
  // A texture of an older renderer went with it.
  if (texture && madeFor.generation == Display::Generation()) SDL_DestroyTexture(texture);
  texture = nullptr;
  pixels.clear();
  list.Clear();
  calls.clear();
  valid = false;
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

// Plain copies between the headless screen and memory: SDL's own blit of a whole screen is
// several times slower.
void CopyScreenInto(SDL_Renderer* renderer, SDL_Surface* surface, std::vector<uint8_t>& pixels) {
  SDL_RenderFlush(renderer);
  pixels.resize(size_t(surface->pitch) * size_t(surface->h));
  SDL_LockSurface(surface);
  std::memcpy(pixels.data(), surface->pixels, pixels.size());
  SDL_UnlockSurface(surface);
}

void CopyOntoScreen(SDL_Renderer* renderer, SDL_Surface* surface, const std::vector<uint8_t>& pixels) {
  SDL_RenderFlush(renderer);
  SDL_LockSurface(surface);
  std::memcpy(surface->pixels, pixels.data(), std::min(pixels.size(), size_t(surface->pitch) * size_t(surface->h)));
  SDL_UnlockSurface(surface);
}

void FrameCache::PlayInto(RenderContext& context, size_t from, size_t to) const {
  for (size_t i = from; i < to; ++i) {
    frame_.Play(context, calls_[i].range);
    context.ResetClip();
  }
}

bool FrameCache::ComposeLayer(SDL_Renderer* renderer, RenderContext& screen, size_t count) {
  for (Snapshot* snapshot : {&base_, &top_})
    if (snapshot->madeFor.generation != now_.generation || snapshot->madeFor.width != now_.width ||
        snapshot->madeFor.height != now_.height)
      snapshot->Drop();
  if (!base_.HoldsStartOf(now_, frame_, calls_) || base_.Count() > count) base_.valid = false;
  // The base grows by the drawables settled since; it never holds a drawable that changed.
  const size_t base = std::max(base_.valid ? base_.Count() : 0,
                               std::min(count, SteadyPrefix(Renderer::kSettledFrames)));
  const bool made = Display::HeadlessSurface() ? ComposeInMemory(renderer, screen, base, count)
                                               : ComposeInTextures(renderer, base, count);
  if (!made) return false;
  if (!base_.valid || base_.Count() != base) base_.Remember(now_, frame_, calls_, base);
  top_.Remember(now_, frame_, calls_, count);
  return true;
}

bool FrameCache::ComposeInMemory(SDL_Renderer* renderer, RenderContext& screen, size_t base, size_t count) {
  SDL_Surface* surface = Display::HeadlessSurface();
  // Drawn on the screen itself, then kept in memory.
  screen.SetSteadySizes(true);
  size_t from = 0;
  if (base_.valid) {
    CopyOntoScreen(renderer, surface, base_.pixels);
    from = base_.Count();
  } else {
    screen.Clear(now_.clear);
  }
  PlayInto(screen, from, base);
  if (!base_.valid || base_.Count() != base) CopyScreenInto(renderer, surface, base_.pixels);
  PlayInto(screen, base, count);
  CopyScreenInto(renderer, surface, top_.pixels);
  screen.SetSteadySizes(false);
  return true;
}

bool FrameCache::ComposeInTextures(SDL_Renderer* renderer, size_t base, size_t count) {
  for (Snapshot* snapshot : {&base_, &top_})
    if (!snapshot->texture) snapshot->texture = MakeLayerTexture(renderer, now_.width, now_.height);
  if (!base_.texture || !top_.texture) return false;
  SDL_Texture* screen = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, base_.texture);
  {
    RenderContext context(renderer, now_.width, now_.height);
    context.SetSteadySizes(true);
    if (!base_.valid) context.Clear(now_.clear);
    PlayInto(context, base_.valid ? base_.Count() : 0, base);
    composeCalls_ += context.DrawCalls();
  }
  SDL_SetRenderTarget(renderer, top_.texture);
  SDL_RenderCopy(renderer, base_.texture, nullptr, nullptr);
  {
    RenderContext context(renderer, now_.width, now_.height);
    context.SetSteadySizes(true);
    PlayInto(context, base, count);
    composeCalls_ += context.DrawCalls();
  }
  SDL_SetRenderTarget(renderer, screen);
  SDL_RenderCopy(renderer, top_.texture, nullptr, nullptr);
  return true;
}

void FrameCache::ShowLayer(SDL_Renderer* renderer) {
  if (SDL_Surface* surface = Display::HeadlessSurface())
    CopyOntoScreen(renderer, surface, top_.pixels);
  else
    SDL_RenderCopy(renderer, top_.texture, nullptr, nullptr);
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
  size_t cached = SteadyPrefix(Renderer::kSteadyFrames);
  RenderContext context(renderer, now_.width, now_.height);
  if (cached > 0 && top_.Count() == cached && top_.HoldsStartOf(now_, frame_, calls_)) {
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
