/*
 * Draws an image by the simplest route that fits: nothing when transparent, a filled quad without
 * a picture, a textured quad for a plain stretch, and otherwise a mesh. Shape gathers the settings
 * and the picture's source rectangle for BuildImageMesh, and DrawUI moves the resulting local
 * vertices to the screen. The tween helpers animate through the public getters and setters.
 */
#include "engine/present/ui/UIImage.h"

#include "engine/present/ui/UIRect.h"

namespace eng {

void UIImage::SetNativeSize() {
  if (!picture_) return;
  RequireRect(GetObject()).SetSize({picture_->source.w * pixelScale_, picture_->source.h * pixelScale_});
}

ImageShape UIImage::Shape() const {
  ImageShape shape;
  shape.type = type_;
  if (picture_ && picture_->texture && picture_->texture->Width() > 0 && picture_->texture->Height() > 0) {
    const float tw = float(picture_->texture->Width()), th = float(picture_->texture->Height());
    const Rect& src = picture_->source;
    // Pixels become texture fractions: a source x of 64 in a 256-wide texture gives 0.25. The size
    // check above keeps this from dividing by zero.
    shape.uvRect = {src.x / tw, src.y / th, src.w / tw, src.h / th};
    shape.sourcePixels = {src.w, src.h};
    shape.border = picture_->border;
  }
  shape.unitsPerPixel = pixelScale_;
  shape.fillCenter = fillCenter_;
  shape.preserveAspect = preserveAspect_;
  shape.fillMethod = fillMethod_;
  shape.fillOrigin = fillOrigin_;
  shape.fillAmount = fillAmount_;
  shape.fillClockwise = fillClockwise_;
  shape.fillSliced = fillSliced_;
  return shape;
}

std::vector<MeshVertex> UIImage::BuildMesh(const Rect& localRect) const { return BuildImageMesh(Shape(), localRect); }

void UIImage::DrawUI(const UIDrawArgs& args) {
  Color tint = GetColor();
  tint.a *= args.alpha;
  if (tint.a <= 0) return;
  const Texture* texture = picture_ && picture_->texture ? picture_->texture.get() : nullptr;
  // A partial fill, say 0.4, needs the mesh even without a texture; every other untextured image
  // is one quad.
  const bool plainRect = type_ != ImageType::Filled || fillAmount_ >= 1;
  if (!texture && plainRect) {
    args.context.FillQuad(ScreenQuadOf(args.localRect, args.toScreen), tint);
    return;
  }
  if (texture && type_ == ImageType::Simple && !preserveAspect_) {
    const Rect& s = picture_->source;
    args.context.DrawQuad(*texture, ScreenRect{s.x, s.y, s.w, s.h}, ScreenQuadOf(args.localRect, args.toScreen), tint);
    return;
  }
  const std::vector<MeshVertex> mesh = BuildMesh(args.localRect);
  if (mesh.empty()) return;
  std::vector<Vertex> vertices;
  vertices.reserve(mesh.size());
  for (const MeshVertex& v : mesh) vertices.push_back({args.toScreen.Apply(v.position), tint, v.uv});
  args.context.DrawTriangles(texture, vertices);
}

// Clamping the end matters because SetFillAmount clamps each step: going from 0 to 1.5 would look
// full at two thirds of the range and then stand still. The image is captured by pointer, so it
// must outlive the calls.
Tween DOFillAmount(UIImage& image, float end, float duration) {
  UIImage* img = &image;
  return TweenSystem::Instance()
      .To([img] { return img->FillAmount(); }, [img](float f) { img->SetFillAmount(f); }, Clamp01(end), duration)
      .SetTarget(static_cast<const Trackable*>(img));
}

Tween DOColor(UIGraphic& graphic, Color end, float duration) {
  UIGraphic* g = &graphic;
  return TweenSystem::Instance()
      .To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration)
      .SetTarget(static_cast<const Trackable*>(g));
}

Tween DOFade(UIGraphic& graphic, float endAlpha, float duration) {
  UIGraphic* g = &graphic;
  return TweenSystem::Instance()
      .To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration)
      .SetTarget(static_cast<const Trackable*>(g));
}

}  // namespace eng
