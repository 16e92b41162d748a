/*
 * Turns quads, triangles, fills and clears into SDL calls on the renderer's current target, or
 * into commands of a draw list while one is set for recording. Each draw call first drops what
 * cannot show, then records if a list is set, and only after that touches the renderer, so
 * recording works even with a null renderer. Quads go to a straight copy, a rotated copy or two
 * triangles, depending on where their corners lie. The clip stack is kept up to date in both
 * modes, but reaches SDL only while drawing.
 */
#include "engine/present/RenderContext.h"

#include "engine/present/DrawList.h"
#include "engine/present/ScaledBlitCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping comes first, so a channel
// above 1 stays at 255 instead of wrapping round.
Uint8 ToByte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
SDL_FPoint ToSdl(Vec2 p) { return {p.x, p.y}; }

constexpr float kAlignTolerance = 0.01f;  // pixels
bool Near(float a, float b) { return std::fabs(a - b) <= kAlignTolerance; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Compares the edges only for being level or upright, not for which side they are on, so mirrored
// and half-turned quads pass too.
bool IsAxisAligned(const Quad& q) {
  const Vec2* c = q.corners;
  return Near(c[0].y, c[1].y) && Near(c[2].y, c[3].y) && Near(c[0].x, c[3].x) && Near(c[1].x, c[2].x);
}

// A rectangle (right angles, opposite sides equal) at any rotation.
bool IsRectangle(const Quad& q) {
  const Vec2* c = q.corners;
  const Vec2 across = c[1] - c[0], down = c[3] - c[0];
  const Vec2 far = c[2] - c[0];
  // Dividing the dot product by both lengths gives the cosine of the corner angle, so the
  // right-angle test does not depend on size. The floor keeps an edge of zero length from dividing
  // by zero.
  const float scale = std::max(across.Length() * down.Length(), 1e-6f);
  return std::fabs(Dot(across, down)) / scale < 1e-3f && (far - across - down).Length() < 0.05f;
}

// Colour and alpha modulation stay on the SDL texture after the draw, so every path that draws a
// texture has to set them again.
void SetTint(SDL_Texture* tex, Color tint) {
  const SDL_Color t = ToSdl(tint);
  SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
  SDL_SetTextureAlphaMod(tex, t.a);
}
}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
  if (renderer_) {
    // A clip left on the renderer by earlier drawing would otherwise cut this context's output
    // while its own stack is empty.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
}

RenderContext::~RenderContext() {
  if (renderer_ && !clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderContext::Clear(Color color) {
  if (recording_) return recording_->AddClear(color);
  if (!renderer_) return;
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void RenderContext::BeginPart(uint64_t key) {
  if (!recording_) return;
  recording_->MarkPart(key);
  // The whole stack is pushed, not just the innermost clip, so that pops recorded later in the
  // part each find the clip they remove.
  for (const ScreenRect& clip : clips_) recording_->AddPushClip(clip);  // each already within the one before
}

void RenderContext::DrawQuad(const Texture& texture, ScreenRect source, const Quad& quad, Color tint) {
  if (tint.a <= 0) return;
  if (recording_) return recording_->AddQuad(texture, source, quad, tint);
  if (!renderer_) return;
  SDL_Texture* tex = texture.Sdl();
  if (!tex) return;
  const Vec2* c = quad.corners;
  const SDL_Rect src{int(std::lround(source.x)), int(std::lround(source.y)), int(std::lround(source.w)),
                     int(std::lround(source.h))};
  // A source narrower than half a pixel rounds to 0 and draws nothing.
  if (src.w <= 0 || src.h <= 0) return;
  ++drawCalls_;
  if (IsAxisAligned(quad)) {
    // Edges snap to whole pixels: neighbouring pieces (nine-slice cells, tiles) then share
    // their edges exactly, with no seam or overlap, and pictures stay pixel-sharp.
    const float left = std::round(std::min(c[0].x, c[1].x)), right = std::round(std::max(c[0].x, c[1].x));
    const float top = std::round(std::min(c[0].y, c[3].y)), bottom = std::round(std::max(c[0].y, c[3].y));
    // A thin quad can vanish in the snapping: edges at 10.6 and 11.4 both round to 11.
    if (right - left <= 0 || bottom - top <= 0) return;
    int flip = SDL_FLIP_NONE;
    // Corner 1 left of corner 0 means a left-right mirror, corner 3 above corner 0 an up-down one;
    // a half turn sets both flags.
    if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{left, top, right - left, bottom - top};
    // A 64 x 64 source shown at 96 x 96 asks for a resampled copy; at its own size, or flipped, it
    // is drawn from the texture directly.
    if (flip == SDL_FLIP_NONE && software_ && (int(dst.w) != src.w || int(dst.h) != src.h)) {
      const auto copy = ScaledBlitCache::Instance().Get(renderer_, texture, src, int(dst.w), int(dst.h), steadySizes_);
      if (copy.texture) {
        SetTint(copy.texture, tint);
        // An opaque copy drawn at full alpha needs no blending: a straight copy is much cheaper.
        const bool straight = copy.opaque && tint.a >= 1.0f;
        SDL_SetTextureBlendMode(copy.texture, straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, copy.texture, nullptr, &dst);
        return;
      }
      // The frame cache reads this count: while it is above zero, the next frame is drawn even if
      // no call changed, so the stretched picture gets replaced.
      pendingCopies_ += copy.pending;
    }
    SetTint(tex, tint);
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  if (IsRectangle(quad)) {
    const Vec2 across = c[1] - c[0], down = c[3] - c[0];
    const float w = across.Length(), h = down.Length();
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    // Screen y points down, so atan2 gives the clockwise angle SDL expects.
    const double degrees = std::atan2(across.y, across.x) * 180.0 / kPi;
    // The angle already follows the top edge, so a mirrored quad shows only in its down edge lying
    // on the other side, which makes the cross product negative. One vertical flip, applied before
    // the rotation, covers mirroring along either axis.
    const bool mirrored = Cross(across, down) < 0;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    SetTint(tex, tint);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, degrees, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  const float tw = float(texture.Width()), th = float(texture.Height());
  // Texture coordinates are fractions of the whole texture: x 64 and width 32 in a texture 256
  // wide give 0.25 to 0.375.
  const float u0 = source.x / tw, v0 = source.y / th, u1 = (source.x + source.w) / tw, v1 = (source.y + source.h) / th;
  const Vertex vertices[4] = {{c[0], tint, {u0, v0}}, {c[1], tint, {u1, v0}}, {c[2], tint, {u1, v1}},
                              {c[3], tint, {u0, v1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  --drawCalls_;  // counted by DrawTriangles
  DrawTriangles(&texture, vertices, indices);
}

void RenderContext::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
  if (vertices.empty()) return;
  if (recording_) return recording_->AddTriangles(texture, vertices, indices);
  if (!renderer_) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = texture->Sdl();
    if (!tex) return;
    // The colours come from the vertices here, so a tint left by an earlier quad must be cleared
    // or it would multiply in.
    SetTint(tex, Color::White());
  }
  std::vector<SDL_Vertex> out(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    out[i] = {ToSdl(vertices[i].position), ToSdl(vertices[i].color), ToSdl(vertices[i].uv)};
  // One bad index drops the whole batch, before anything is counted or drawn.
  for (int index : indices)
    if (index < 0 || size_t(index) >= vertices.size()) return;  // a bad index would read outside
  ++drawCalls_;
  SDL_RenderGeometry(renderer_, tex, out.data(), int(out.size()), indices.empty() ? nullptr : indices.data(),
                     int(indices.size()));
}

void RenderContext::FillRect(ScreenRect rect, Color color) {
  if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  if (recording_) return recording_->AddFillRect(rect, color);
  if (!renderer_) return;
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  ++drawCalls_;
  SDL_RenderFillRectF(renderer_, &r);
}

void RenderContext::FillQuad(const Quad& quad, Color color) {
  if (color.a <= 0) return;
  // Recorded as a fill quad before its shape is looked at; the choice between rectangle and
  // triangles is made only when drawing.
  if (recording_) return recording_->AddFillQuad(quad, color);
  if (IsAxisAligned(quad)) {
    const Vec2* c = quad.corners;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float top = std::min(c[0].y, c[3].y), bottom = std::max(c[0].y, c[3].y);
    FillRect({left, top, right - left, bottom - top}, color);
    return;
  }
  const Vertex vertices[4] = {{quad.corners[0], color, {}}, {quad.corners[1], color, {}},
                              {quad.corners[2], color, {}}, {quad.corners[3], color, {}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(nullptr, vertices, indices);
}

ScreenRect RenderContext::CurrentClip() const {
  return clips_.empty() ? ScreenRect{0, 0, float(width_), float(height_)} : clips_.back();
}

void RenderContext::PushClip(ScreenRect rect) {
  // The list gets the rectangle as passed in, while the stack below stores it already cut to the
  // outer clip.
  if (recording_) recording_->AddPushClip(rect);
  const ScreenRect outer = CurrentClip();
  const float left = std::max(outer.x, rect.x), top = std::max(outer.y, rect.y);
  const float right = std::min(outer.x + outer.w, rect.x + rect.w);
  const float bottom = std::min(outer.y + outer.h, rect.y + rect.h);
  // Pushing 80, 80, 50, 50 inside a 100 x 100 clip leaves 80, 80, 20, 20. Without overlap the size
  // stops at 0 instead of going negative, and clips pushed on top of it stay empty.
  clips_.push_back({left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)});
  ApplyClip();
}

void RenderContext::PopClip() {
  // A pop without a push is ignored and not recorded either, so pops in the list never outnumber
  // the pushes tracked here.
  if (clips_.empty()) return;
  if (recording_) recording_->AddPopClip();
  clips_.pop_back();
  ApplyClip();
}

// Writes nothing into the list, so recorded calls may end with clips still pushed; whoever plays
// them has to reset the clip after each range, as the frame cache does.
void RenderContext::ResetClip() {
  if (clips_.empty()) return;
  clips_.clear();
  ApplyClip();
}

void RenderContext::ApplyClip() {
  // Recording must leave the renderer's own clip alone, since nothing is being drawn.
  if (!renderer_ || recording_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ScreenRect& c = clips_.back();
  // Rounds outwards so that partly covered edge pixels stay visible: a clip from 10.4 to 20.2
  // becomes 10 to 21.
  const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
  const int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
  // An empty clip still has to hide everything; SDL treats a 0-size rect as "no clip".
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) {
    const SDL_Rect offscreen{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &offscreen);
  } else {
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

}  // namespace eng
