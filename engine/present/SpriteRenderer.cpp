/*
 * Draws a picture as one or more textured quads placed by the object's transform, and measures the
 * world box they fill. Draw picks a path by mode: the whole rectangle as one cell, a three by
 * three grid, or repeated tiles. Each path works in local space from LocalRect and ends in
 * DrawCell, which maps the corners through LocalToWorld and the camera. WorldBounds uses the same
 * two helpers, so flips, rotation and scale affect the bounds and the drawing alike.
 */
#include "engine/present/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/present/Camera.h"
#include "engine/present/RenderContext.h"

namespace eng {

namespace {
// Most tiles one sprite may draw per frame, so a tiny picture over a huge area cannot stall
// the frame.
constexpr int kMaxTiles = 4096;

// Splits a length into [start border | middle | end border]; borders shrink evenly when the
// length cannot hold both.
struct Split {
  float start, end;
};
// With length 10 and borders 8 and 12, k is 0.5 and the result is 4 and 6, leaving no middle. The
// total <= 0 test keeps borderless pictures away from the division, even at length 0.
Split FitBorders(float length, float start, float end) {
  const float total = start + end;
  if (total <= length || total <= 0) return {start, end};
  const float k = length / total;
  return {start * k, end * k};
}
}  // namespace

// A custom size is left in place, so the new picture is fitted to it; without one, Size() follows
// the new picture.
void SpriteRenderer::SetPicture(PicturePtr picture) { picture_ = std::move(picture); }

Vec2 SpriteRenderer::Size() const {
  if (customSize_) return *customSize_;
  return picture_ ? picture_->WorldSize() : Vec2{};
}

// Negative sizes become 0, which draws nothing; mirroring is done by the flip flags instead.
void SpriteRenderer::SetSize(Vec2 worldSize) { customSize_ = Vec2{std::max(0.0f, worldSize.x), std::max(0.0f, worldSize.y)}; }

// The pivot is a fraction of the size: a 4 by 2 sprite with pivot (0.25, 0.5) starts at (-1, -1).
// Flips are not applied here but in LocalToWorld.
Rect SpriteRenderer::LocalRect() const {
  const Vec2 size = Size();
  const Vec2 pivot = picture_ ? picture_->pivot : Vec2{0.5f, 0.5f};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The pivot sits at the local origin, so negating a coordinate mirrors around it. This has to
// happen before the transform, or the mirror axis would ignore the object's rotation and position.
Vec3 SpriteRenderer::LocalToWorld(Vec2 local) const {
  if (flipX_) local.x = -local.x;
  if (flipY_) local.y = -local.y;
  return GetTransform().TransformPoint({local.x, local.y, 0});
}

bool SpriteRenderer::IsShown() const { return picture_ && picture_->texture && visible_ && IsActiveAndEnabled(); }

Bounds SpriteRenderer::WorldBounds() const {
  const Rect r = LocalRect();
  const Vec3 corners[4] = {LocalToWorld({r.x, r.y}), LocalToWorld({r.x + r.w, r.y}), LocalToWorld({r.x + r.w, r.y + r.h}),
                           LocalToWorld({r.x, r.y + r.h})};
  // Rotation and flips can make any corner the extreme one, so all four are compared on each axis.
  Vec3 mn = corners[0], mx = corners[0];
  for (const Vec3& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
  }
  return Bounds::FromMinMax(mn, mx);
}

std::optional<Bounds> SpriteRenderer::BoundsOfActiveSprites(const Object& root) {
  std::optional<Bounds> out;
  for (SpriteRenderer* sprite : root.GetComponentsInChildren<SpriteRenderer>()) {
    if (!sprite->IsShown()) continue;
    const Bounds b = sprite->WorldBounds();
    if (out)
      out->Encapsulate(b);
    else
      out = b;
  }
  return out;
}

void SpriteRenderer::DrawCell(RenderContext& context, const Camera& camera, Rect local, ScreenRect source,
                              Color tint) const {
  // Nine-slice grids produce empty cells wherever a border is zero or the middle has shrunk away;
  // they end here.
  if (local.w <= 0 || local.h <= 0 || source.w <= 0 || source.h <= 0) return;
  // Corners in the order of the source rectangle: top-left, top-right, bottom-right, bottom-left.
  const Vec2 l[4] = {{local.x, local.y + local.h}, {local.x + local.w, local.y + local.h}, {local.x + local.w, local.y},
                     {local.x, local.y}};
  Quad quad;
  for (int i = 0; i < 4; ++i) quad.corners[i] = camera.WorldToScreen(LocalToWorld(l[i]));
  context.DrawQuad(*picture_->texture, source, quad, tint);
}

void SpriteRenderer::DrawTiledMiddle(RenderContext& context, const Camera& camera, Rect local, ScreenRect source,
                                     Color tint) const {
  const float tileW = source.w / picture_->pixelsPerUnit, tileH = source.h / picture_->pixelsPerUnit;
  if (tileW <= 0 || tileH <= 0 || local.w <= 0 || local.h <= 0) return;
  // A width of 10 with tiles of 4 gives 3 columns, the last cut to 2. The small subtraction keeps
  // rounding noise such as 3.00001 from adding a sliver of a fourth column.
  const int cols = int(std::ceil(local.w / tileW - 1e-4f)), rows = int(std::ceil(local.h / tileH - 1e-4f));
  if (cols <= 0 || rows <= 0 || cols * rows > kMaxTiles) {
    DrawCell(context, camera, local, source, tint);  // too many tiles: stretch instead
    return;
  }
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const float x = local.x + col * tileW, y = local.y + row * tileH;
      const float w = std::min(tileW, local.x + local.w - x), h = std::min(tileH, local.y + local.h - y);
      // A cut tile shows the left part and the bottom part of the picture.
      const float fw = w / tileW, fh = h / tileH;
      // Texture y grows downwards, so keeping the bottom part means moving the top edge: with fh
      // 0.25 and a source height of 40, the cut starts 30 pixels down and is 10 high.
      const ScreenRect src{source.x, source.y + source.h * (1 - fh), source.w * fw, source.h * fh};
      DrawCell(context, camera, {x, y, w, h}, src, tint);
    }
}

// Cuts the local rectangle and the source picture at matching borders and pairs the cells by row
// and column. When FitBorders shrinks the local borders the source borders keep their full pixels,
// so the border art is squeezed rather than cropped.
void SpriteRenderer::DrawSliced(RenderContext& context, const Camera& camera, Color tint, bool tiled) const {
  const Picture& p = *picture_;
  const Rect r = LocalRect();
  const float ppu = p.pixelsPerUnit;
  const Split sx = FitBorders(r.w, p.border.left / ppu, p.border.right / ppu);
  const Split sy = FitBorders(r.h, p.border.bottom / ppu, p.border.top / ppu);
  // Local columns and rows (x left to right, y bottom to top).
  const float xs[4] = {r.x, r.x + sx.start, r.x + r.w - sx.end, r.x + r.w};
  const float ys[4] = {r.y, r.y + sy.start, r.y + r.h - sy.end, r.y + r.h};
  // Source columns left to right, rows bottom to top (texture y grows downwards).
  const Rect& s = p.source;
  const float us[4] = {s.x, s.x + p.border.left, s.x + s.w - p.border.right, s.x + s.w};
  const float vs[4] = {s.y + s.h, s.y + s.h - p.border.bottom, s.y + p.border.top, s.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const Rect local{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // The vs values fall as rows go up, so the next entry is the cell's top edge. With y 0,
      // height 32, bottom border 4 and top border 6 they are 32, 28, 6, 0, and row 0 reads 4
      // pixels from y 28.
      const ScreenRect source{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
      // Just the centre cell repeats; border edges stretch along their length in Tiled mode too.
      if (tiled && row == 1 && col == 1)
        DrawTiledMiddle(context, camera, local, source, tint);
      else
        DrawCell(context, camera, local, source, tint);
    }
}

void SpriteRenderer::Draw(RenderContext& context, const Camera& camera) {
  if (!IsShown() || color_.a <= 0) return;
  const Picture& p = *picture_;
  const ScreenRect source{p.source.x, p.source.y, p.source.w, p.source.h};
  switch (drawMode_) {
    case SpriteDrawMode::Simple:
      DrawCell(context, camera, LocalRect(), source, color_);
      break;
    case SpriteDrawMode::Sliced:
      DrawSliced(context, camera, color_, false);
      break;
    case SpriteDrawMode::Tiled:
      if (p.border.IsZero())
        DrawTiledMiddle(context, camera, LocalRect(), source, color_);
      else
        DrawSliced(context, camera, color_, true);
      break;
  }
}

// Animates all four channels, alpha included, so it competes with a DOFade running on the same
// sprite. The lambdas hold a raw pointer, which makes the SetTarget link necessary: it ties the
// tween to the sprite's lifetime.
Tween DOColor(SpriteRenderer& sprite, Color end, float duration) {
  SpriteRenderer* s = &sprite;
  return TweenSystem::Instance()
      .To([s] { return s->GetColor(); }, [s](Color c) { s->SetColor(c); }, end, duration)
      .SetTarget(static_cast<const Trackable*>(s));
}

// Writes alpha alone, so the red, green and blue set elsewhere during the fade are kept.
Tween DOFade(SpriteRenderer& sprite, float endAlpha, float duration) {
  SpriteRenderer* s = &sprite;
  return TweenSystem::Instance()
      .To([s] { return s->Alpha(); }, [s](float a) { s->SetAlpha(a); }, endAlpha, duration)
      .SetTarget(static_cast<const Trackable*>(s));
}

}  // namespace eng
