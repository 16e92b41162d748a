#pragma once
// A picture in the world, placed by its object's transform.
//
// Draw modes:
//   Simple - the picture stretched over Size();
//   Sliced - nine-slice: the picture's border keeps its own world size (pixels / pixels per
//            unit) and only the middle stretches; a size smaller than the borders shrinks
//            them evenly;
//   Tiled  - the border as in Sliced, the middle repeated at its own size from the bottom-left.
// Size() is the picture's own world size until SetSize is called; the object's scale applies
// on top. Flips mirror the picture around its pivot.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "engine/present/Drawable.h"
#include "engine/present/Picture.h"
#include "engine/present/RenderContext.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(PicturePtr picture) { SetPicture(std::move(picture)); }

  const PicturePtr& GetPicture() const { return picture_; }
  void SetPicture(PicturePtr picture);

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  SpriteDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }

  Vec2 Size() const;
  void SetSize(Vec2 worldSize);
  bool HasCustomSize() const { return customSize_.has_value(); }
  void ResetSize() { customSize_.reset(); }

  int DrawOrder() const override { return drawOrder_; }
  void SetDrawOrder(int order) { drawOrder_ = order; }

  // A hidden sprite stays active (its object, colliders and routines run) but draws nothing
  // and has no bounds.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // The rectangle the sprite covers in its object's space (scale 1), pivot at the origin.
  Rect LocalRect() const;
  // World-space box around the drawn sprite (rotation and scale included).
  Bounds WorldBounds() const;
  // Whether the sprite draws and counts for bounds: active, enabled, visible, with a picture.
  bool IsShown() const;

  // The union of WorldBounds of every shown sprite at or below `root`, the first one grown to
  // enclose each further one; empty when there is none.
  static std::optional<Bounds> BoundsOfActiveSprites(const Object& root);

  void Draw(RenderContext& context, const Camera& camera) override;

 private:
  void DrawCell(RenderContext& context, const Camera& camera, Rect local, ScreenRect source, Color tint) const;
  void DrawSliced(RenderContext& context, const Camera& camera, Color tint, bool tiled) const;
  void DrawTiledMiddle(RenderContext& context, const Camera& camera, Rect local, ScreenRect source, Color tint) const;
  Vec3 LocalToWorld(Vec2 local) const;

  PicturePtr picture_;
  Color color_ = Color::White();
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  std::optional<Vec2> customSize_;
  int drawOrder_ = 0;
  bool visible_ = true;
  bool flipX_ = false;
  bool flipY_ = false;
};

// Tween shortcuts. Each tween targets the sprite, so KillTarget(&sprite) stops them and
// destroying the sprite drops them.
Tween DOColor(SpriteRenderer& sprite, Color end, float duration);
Tween DOFade(SpriteRenderer& sprite, float endAlpha, float duration);

}  // namespace eng
