#include "engine/present/Renderer.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/Drawable.h"
#include "engine/present/RenderContext.h"

namespace eng {

namespace {
bool g_enabled = true;
RenderStats g_stats;
// Lives inside the installed hook: when an engine reset drops the hooks, this expires.
std::weak_ptr<int>& InstalledToken() {
  static std::weak_ptr<int> token;
  return token;
}

int DrawLayerOf(DrawLayer layer, RenderContext& context, const Camera& camera) {
  const auto drawables = Drawable::SortedForDrawing(layer);
  for (Drawable* d : drawables) d->Draw(context, camera);
  return int(drawables.size());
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
  RenderView(camera, true, camera ? camera->BackgroundColor() : Color::Black());
}

void Renderer::RenderView(const Camera* camera, bool withOverlay, std::optional<Color> clear) {
  SDL_Renderer* renderer = Display::Renderer();
  if (!renderer) return;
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
RenderStats Renderer::LastStats() { return g_stats; }

}  // namespace eng
