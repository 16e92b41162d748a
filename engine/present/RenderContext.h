#pragma once
// The draw calls every drawable uses. All coordinates are screen pixels of the current target
// (origin top-left, y down). Tints multiply the texture's colour and alpha.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Texture.h"

struct SDL_Renderer;

namespace eng {

struct Picture;
class DrawList;

// Four screen corners of a textured quad, in the order of the source rectangle's corners:
// top-left, top-right, bottom-right, bottom-left. Any rotation or mirroring is expressed by
// where the corners are.
struct Quad {
  Vec2 corners[4];
};

struct Vertex {
  Vec2 position;      // screen pixels
  Color color{1, 1, 1, 1};
  Vec2 uv;            // texture coordinates, 0..1 across the whole texture
};

// Pixel rectangle on screen: x, y is the top-left corner.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const ScreenRect&) const = default;
};

class RenderContext {
 public:
  // Draws into the renderer's current target, whose size is given.
  RenderContext(SDL_Renderer* renderer, int width, int height);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Writes the draw calls into `list` instead of drawing them (null: draw again). Clips are
  // still tracked, so CurrentClip answers as while drawing.
  void RecordInto(DrawList* list) { recording_ = list; }
  bool IsRecording() const { return recording_ != nullptr; }
  // While recording: the calls from here on are a part of their own, compared and cached apart
  // from the drawable's other parts (a UI canvas makes one per graphic). The part starts with
  // the clips in force, so it draws the same when played alone. `key` tells the parts of one
  // drawable apart from frame to frame. Does nothing while drawing.
  void BeginPart(uint64_t key);
  // Pictures drawn at another size are known to be drawn so again: their resampled copy is
  // made at once (a cached layer is drawn once and kept, so it cannot wait for a second frame).
  void SetSteadySizes(bool steady) { steadySizes_ = steady; }

  SDL_Renderer* Renderer() const { return renderer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(Color color);

  // A region of a texture (source in texture pixels, x,y top-left) stretched over four corners.
  // Axis-aligned and rotated rectangles take SDL's copy path (linear filtered on both
  // backends); any other shape is drawn as two triangles.
  void DrawQuad(const Texture& texture, ScreenRect source, const Quad& quad, Color tint = Color::White());
  // Textured (or, with texture null, plain coloured) triangles. Without indices every three
  // vertices make one triangle.
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
  void FillRect(ScreenRect rect, Color color);
  // A solid quad of any shape.
  void FillQuad(const Quad& quad, Color color);

  // Clipping: each push intersects with the clip already in force; pop restores it.
  void PushClip(ScreenRect rect);
  void PopClip();
  // Drops every clip still pushed (the renderer calls it after each drawable, so one drawable's
  // clip never leaks into the next).
  void ResetClip();
  bool IsClipped() const { return !clips_.empty(); }
  ScreenRect CurrentClip() const;

  // Draw calls issued through this context (benchmarks, tests).
  int DrawCalls() const { return drawCalls_; }
  // Pictures drawn stretched this time that will be drawn from a resampled copy when drawn so
  // again: the picture drawn is not yet the lasting one.
  int PendingCopies() const { return pendingCopies_; }

 private:
  void ApplyClip();
  SDL_Renderer* renderer_;
  int width_;
  int height_;
  std::vector<ScreenRect> clips_;
  int drawCalls_ = 0;
  int pendingCopies_ = 0;
  bool software_ = false;  // the software renderer copies pre-scaled pictures pixel for pixel
  DrawList* recording_ = nullptr;
  bool steadySizes_ = false;
};

}  // namespace eng
