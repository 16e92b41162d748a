#pragma once
// Draws the scene: the frame loop's Render point calls RenderFrame while a display is open.
#include <optional>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class RenderContext;

struct RenderStats {
  int worldDrawables = 0;
  int overlayDrawables = 0;
  int drawCalls = 0;
};

class Renderer {
 public:
  // Hooks RenderFrame into the current engine's Render point. Called by cameras, drawables and
  // the application; safe to call often, and hooks in again after an engine reset.
  static void EnsureInstalled();

  // The whole frame into the display: clear with the main camera's background colour, the
  // world layer seen by the main camera, then the overlay layer.
  static void RenderFrame();
  // One camera's view into the renderer's current target (the display or a capture target).
  // `camera` null: no world layer. `clear` empty: draw over what is there.
  static void RenderView(const Camera* camera, bool withOverlay, std::optional<Color> clear);

  // Stops or resumes drawing at the Render point (tools that only step logic).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  static RenderStats LastStats();
};

}  // namespace eng
