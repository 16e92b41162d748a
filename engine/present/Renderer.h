#pragma once
// Draws the scene: the frame loop's Render point calls RenderFrame while a display is open.
//
// A frame draws only what changed. Every drawable first writes its draw calls down (a
// DrawList) instead of drawing; a drawable whose calls are the same as in the frame before is
// unchanged, and one unchanged for kSteadyFrames frames running is steady. The steady
// drawables below the first one that is not (in drawing order: the world, then the overlay)
// are composed once into a cached layer, the size of the screen; a frame then copies that
// layer and plays the calls of the drawables above it (a steady drawable above a changing one
// is among them, so the drawing order holds). A UI canvas writes each graphic down as a part
// of its own, so one changing text does not redraw the whole canvas below it. The layer is composed again when one
// of its drawables changes, goes or is joined by another steady one, and when the screen's
// size, the renderer or the clear colour changes. When no drawable changed since the last
// drawn frame, nothing is drawn at all: the screen still shows that frame.
//
// Any change a drawable can make to its pixels (transform, picture, colour, order, size, UI
// rectangle, text, alpha, the camera) changes its calls, so nothing has to report a change.
// Both the window and the headless backend take this path; captures of a camera off-screen
// draw directly.
#include <optional>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class RenderContext;

struct RenderStats {
  int worldDrawables = 0;
  int overlayDrawables = 0;
  int drawCalls = 0;        // calls issued to the backend this frame (a layer composed included)
  int cachedDrawables = 0;  // drawables (a canvas counts each graphic) shown through the cached layer
  bool layerComposed = false;  // the cached layer was composed this frame
  bool drawn = true;        // false: nothing changed, the screen kept the last frame
};

class Renderer {
 public:
  // Unchanged frames before a drawable may join the cached layer.
  static constexpr int kSteadyFrames = 10;
  // Unchanged frames before a drawable counts as settled: the layer keeps the settled ones apart,
  // so a drawable that came to rest lately and moves again costs only what was drawn above them.
  static constexpr int kSettledFrames = 60;

  // Hooks RenderFrame into the current engine's Render point. Called by cameras, drawables and
  // the application; safe to call often, and hooks in again after an engine reset.
  static void EnsureInstalled();

  // The whole frame into the display: clear with the main camera's background colour, the
  // world layer seen by the main camera, then the overlay layer. With caching on (the
  // default) only what changed is drawn, as described above; off, every drawable draws.
  static void RenderFrame();
  // One camera's view into the renderer's current target (the display or a capture target),
  // every drawable drawn. `camera` null: no world layer. `clear` empty: draw over what is there.
  static void RenderView(const Camera* camera, bool withOverlay, std::optional<Color> clear);

  // Stops or resumes drawing at the Render point (tools that only step logic).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Draw only what changed (on by default); off draws every drawable every frame.
  static void SetCaching(bool caching);
  static bool Caching();
  // The screen no longer shows the last drawn frame (a window exposed): the next frame draws
  // the screen again, from the cached layer.
  static void RedrawScreen();
  // The cached layer lost its pixels as well (render targets lost): the next frame composes
  // the layer and draws everything.
  static void Invalidate();

  static RenderStats LastStats();
};

}  // namespace eng
