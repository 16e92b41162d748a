/*
 * Paints a card and its shadow into the smallest picture that can be nine-sliced, then stretches
 * that picture over a rectangle of any size. AddCard sets up the image and RepaintCard gives it a
 * picture for the current canvas scale. CardMargin ties the two together: the picture and the
 * image's rectangle must reach equally far beyond the card.
 */
#include "ui/popup/PopupArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIRect.h"

namespace nUI::popup {
namespace {

// Rises from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// difference is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Below one pixel of blur the shadow is a hard shape with the usual anti-aliased edge.
void PaintShadow(eng::PixelCanvas& canvas, eng::ScreenRect card, float radius, float blur, eng::Color color) {
  if (blur < 1) {
    canvas.FillRoundedRect(card, radius, color);
    return;
  }
  // The painted shape is the card grown by the blur, so the fade has room outside the edge.
  canvas.PaintShape([=](eng::Vec2 p) { return eng::RoundedRectDistance(p, card, radius) - blur; },
                    [=](eng::Vec2 p) {
                      const float d = eng::RoundedRectDistance(p, card, radius);
                      // Full alpha from `blur` pixels inside the edge, half on the edge itself,
                      // none from `blur` pixels outside.
                      return eng::Color{color.r, color.g, color.b, color.a * (1 - Smoothstep(-blur, blur, d))};
                    });
}

}  // namespace

// The default style gives 32 + 14 = 46. The drop counts on all sides, which keeps the card centred
// in its picture.
float CardMargin(const CardStyle& style) { return std::max(style.shadowBlur, 0.0f) + std::abs(style.shadowDrop); }

eng::PicturePtr CardPicture(const CardStyle& style, float pixelsPerUnit) {
  const float scale = std::clamp(pixelsPerUnit, 0.1f, 4.0f);
  const int margin = int(std::ceil(CardMargin(style) * scale));
  const float radius = std::max(style.radius * scale, 1.0f);
  // One pixel more than the radius keeps the whole curve inside the border that does not stretch.
  const int corner = int(std::ceil(radius)) + 1;
  // With the default style at scale 0.5 the margin is 23, the radius 24 and the corner 25, so the
  // side is 98 and the borders of 48 leave two pixels.
  const int side = 2 * (margin + corner) + 2;  // the two middle pixels are what stretches
  eng::PixelCanvas canvas(side, side);
  const eng::ScreenRect card{float(margin), float(margin), float(side - 2 * margin), float(side - 2 * margin)};
  const eng::ScreenRect shadow{card.x, card.y + style.shadowDrop * scale, card.w, card.h};
  PaintShadow(canvas, shadow, radius, style.shadowBlur * scale, style.shadow);
  canvas.FillRoundedRect(card, radius, style.fill);
  const float border = float(margin + corner);
  return canvas.ToPicture(scale, {0.5f, 0.5f}, {border, border, border, border}, "popup-card");
}

eng::UIImage& AddCard(eng::Object& parent, const CardStyle& style, float pixelsPerUnit) {
  auto& object = parent.GetWorld().CreateObject("Card", &parent);
  auto& rect = eng::RequireRect(object);
  rect.Stretch();
  const float margin = CardMargin(style);
  rect.SetOffsetMin({-margin, -margin});
  rect.SetOffsetMax({margin, margin});
  auto& image = object.AddComponent<eng::UIImage>();
  image.SetType(eng::ImageType::Sliced);
  image.SetRaycastTarget(false);
  RepaintCard(image, style, pixelsPerUnit);
  return image;
}

void RepaintCard(eng::UIImage& card, const CardStyle& style, float pixelsPerUnit) {
  // The clamped scale serves both calls below, so they agree: a request for 8 draws at 4 and sets
  // a pixel scale of 0.25.
  const float scale = std::clamp(pixelsPerUnit, 0.1f, 4.0f);
  card.SetPicture(CardPicture(style, scale));
  card.SetPixelScale(1 / scale);
}

eng::Tween RealTimeTween(const eng::Component& owner, std::function<void(float)> apply, float from, float to,
                         float seconds, eng::Ease ease) {
  return eng::TweenSystem::Instance()
      .FromTo(std::move(apply), from, to, seconds)
      .SetEase(ease)
      .SetUpdate(true)
      .SetTarget(&owner);
}

}  // namespace nUI::popup
