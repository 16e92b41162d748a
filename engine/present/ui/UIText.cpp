#include "engine/present/ui/UIText.h"

#include <cmath>

#include "engine/present/ui/Canvas.h"

namespace eng {

namespace {
int ToPixels(float units, float scale) { return int(std::lround(units * scale)); }

// Text pictures are drawn 1:1 on screen when the element is neither scaled nor turned: then
// the picture is placed on whole pixels so no glyph edge gets resampled.
bool DrawsOneToOne(const UIMatrix& m, float scale) {
  return m.b == 0 && m.c == 0 && std::fabs(m.a - scale) < 1e-4f && std::fabs(m.d + scale) < 1e-4f;
}
}  // namespace

TextStyle UIText::StyleAt(float canvasScale) const {
  TextStyle style;
  style.pixelSize = std::max(1, ToPixels(fontSize_, canvasScale));
  style.weight = weight_;
  // The fill's opacity is applied when drawing, so fades do not redraw the picture.
  const Color c = GetColor();
  style.color = {c.r, c.g, c.b, 1};
  style.alignH = alignH_;
  style.lineSpacing = lineSpacing_;
  if (outlineWidth_ > 0) {
    style.outlinePixels = std::max(1, ToPixels(outlineWidth_, canvasScale));
    style.outlineColor = outlineColor_;
  }
  if (shadowOffset_.x != 0 || shadowOffset_.y != 0) {
    style.shadowOffset = {shadowOffset_.x * canvasScale, -shadowOffset_.y * canvasScale};
    style.shadowColor = shadowColor_;
  }
  return style;
}

float UIText::CurrentCanvasScale() const {
  const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
  return canvas ? canvas->Scale() : 1.0f;
}

Vec2 UIText::PreferredSize() const {
  const float scale = CurrentCanvasScale();
  return TextLayout::Measure(text_, StyleAt(scale), 0) / scale;
}

Vec2 UIText::PreferredSize(float width) const {
  const float scale = CurrentCanvasScale();
  return TextLayout::Measure(text_, StyleAt(scale), std::max(1, ToPixels(width, scale))) / scale;
}

void UIText::Rasterise(float canvasScale, float rectWidthPixels) {
  // A rectangle without width yet (a stretched element before its parent is sized) does not
  // wrap: a one-pixel wrap would put every character on a line of its own.
  const int wrapWidth = wrap_ && rectWidthPixels >= 1 ? int(std::lround(rectWidthPixels)) : 0;
  CacheKey key{text_, StyleAt(canvasScale), wrapWidth, int(UIFonts::GetCjkStyle())};
  if (cached_ && *cached_ == key) return;
  const TextImage image = TextLayout::Render(key.text, key.style, key.wrapWidth);
  ++rasterCount_;
  cached_ = std::make_unique<CacheKey>(std::move(key));
  lineCount_ = image.lines.size();
  if (image.Empty()) {
    texture_.reset();
    return;
  }
  imageWidth_ = image.width;
  imageHeight_ = image.height;
  padLeft_ = image.padLeft;
  padTop_ = image.padTop;
  blockWidth_ = image.blockWidth;
  blockHeight_ = image.blockHeight;
  if (texture_)
    texture_->SetPixels(image.width, image.height, image.rgba);
  else
    texture_ = Texture::FromPixels(image.width, image.height, image.rgba, "text");
}

void UIText::DrawUI(const UIDrawArgs& args) {
  const float scale = args.canvasScale;
  if (scale <= 0) return;
  Rasterise(scale, args.localRect.w * scale);
  const float alpha = GetColor().a * args.alpha;
  if (!texture_ || alpha <= 0) return;

  const Rect& r = args.localRect;
  const float blockW = blockWidth_ / scale, blockH = blockHeight_ / scale;
  float left = r.x;
  if (alignH_ == TextAlignH::Center) left = r.x + (r.w - blockW) / 2;
  if (alignH_ == TextAlignH::Right) left = r.x + r.w - blockW;
  float top = r.y + r.h;
  if (alignV_ == TextAlignV::Middle) top = r.y + (r.h + blockH) / 2;
  if (alignV_ == TextAlignV::Bottom) top = r.y + blockH;

  const float w = imageWidth_ / scale, h = imageHeight_ / scale;
  const Rect pictureRect{left - padLeft_ / scale, top + padTop_ / scale - h, w, h};
  Quad quad = ScreenQuadOf(pictureRect, args.toScreen);
  if (DrawsOneToOne(args.toScreen, scale)) {
    const Vec2 snap{std::round(quad.corners[0].x) - quad.corners[0].x, std::round(quad.corners[0].y) - quad.corners[0].y};
    for (Vec2& corner : quad.corners) corner += snap;
  }
  args.context.DrawQuad(*texture_, ScreenRect{0, 0, float(imageWidth_), float(imageHeight_)}, quad, {1, 1, 1, alpha});
}

}  // namespace eng
