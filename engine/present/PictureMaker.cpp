/*
 * Draws simple shapes in memory and turns them into textures and pictures. A shape is a signed
 * distance function plus a colour function; PaintShape samples both at pixel centres, turns
 * distance into edge coverage and blends the result over what the canvas already holds, so later
 * shapes cover earlier ones. Colours stay premultiplied floats until ToTexture converts them to
 * straight 8-bit alpha. The PictureMaker functions each fix their sizes, paint a fresh canvas and
 * export it with a centred pivot.
 */
#include "engine/present/PictureMaker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"

namespace eng {

namespace {
// Turns a distance into a one-pixel ramp: 0.5 or more outside gives 0, exactly on the edge gives
// 0.5, and 0.5 or more inside gives 1.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
Color Mix(Color a, Color b, float t) { return Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Replaces a zero or negative size by 1 with a warning, so a canvas has at least one pixel and
// radii derived from a diameter stay above zero.
int Positive(int v, const char* what) {
  if (v > 0) return v;
  Log::Warning(std::string("Procedural picture needs a positive ") + what + "; using 1");
  return 1;
}
}  // namespace

float CircleDistance(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

// Folds the point into one quadrant and measures from the rectangle shrunk by `radius`, then
// subtracts the radius to round the corners. For a 10 x 10 rectangle at the origin with radius 2,
// the point (10, 5) gives q = (2, -3) and distance 0, on the edge; the centre gives q = (-3, -3)
// and distance -5. The radius is first limited to half the shorter side, which keeps the shrunk
// rectangle from turning inside out.
float RoundedRectDistance(Vec2 p, ScreenRect rect, float radius) {
  const Vec2 half{rect.w / 2, rect.h / 2};
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec2 c{rect.x + half.x, rect.y + half.y};
  const Vec2 q{std::abs(p.x - c.x) - (half.x - radius), std::abs(p.y - c.y) - (half.y - radius)};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// ---- PixelCanvas ---------------------------------------------------------------------------

PixelCanvas::PixelCanvas(int width, int height)
    : width_(Positive(width, "width")), height_(Positive(height, "height")),
      premultiplied_(size_t(width_) * height_ * 4, 0.0f) {}

Color PixelCanvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const float* p = &premultiplied_[(size_t(y) * width_ + x) * 4];
  // Undoing the premultiplication divides by alpha, so an unpainted pixel has to leave before
  // that.
  if (p[3] <= 0) return Color::Clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Source-over blending on premultiplied values, which lets colour and alpha share one formula.
// White at coverage 0.5 over opaque black gives a = 0.5, so each colour channel becomes 0.5 and
// alpha stays 1. Pixels outside the canvas are ignored, so shapes may hang over its edge.
void PixelCanvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p = &premultiplied_[(size_t(y) * width_ + x) * 4];
  const float keep = 1 - a;
  p[0] = color.r * a + p[0] * keep;
  p[1] = color.g * a + p[1] * keep;
  p[2] = color.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void PixelCanvas::PaintShape(const std::function<float(Vec2)>& distance, const std::function<Color(Vec2)>& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float cover = Coverage(distance(p));
      // `color` is called only for pixels the shape touches, including edge pixels whose centre
      // lies up to half a pixel outside.
      if (cover > 0) Blend(x, y, color(p), cover);
    }
}

void PixelCanvas::FillCircle(Vec2 centre, float radius, Color color) {
  PaintShape([=](Vec2 p) { return CircleDistance(p, centre, radius); }, [=](Vec2) { return color; });
}

void PixelCanvas::FillRing(Vec2 centre, float outerRadius, float innerRadius, Color color) {
  PaintShape(
      [=](Vec2 p) {
        const float d = (p - centre).Length();
        // The larger distance keeps only what is inside the outer circle and outside the inner
        // one. With radii 10 and 6, d = 8 gives -2 (painted) and d = 3 gives 3 (in the hole).
        return std::max(d - outerRadius, innerRadius - d);
      },
      [=](Vec2) { return color; });
}

void PixelCanvas::FillRoundedRect(ScreenRect rect, float radius, Color color) {
  PaintShape([=](Vec2 p) { return RoundedRectDistance(p, rect, radius); }, [=](Vec2) { return color; });
}

void PixelCanvas::StrokeRoundedRect(ScreenRect rect, float radius, float width, Color color) {
  PaintShape(
      [=](Vec2 p) {
        const float d = RoundedRectDistance(p, rect, radius);
        // The second term turns positive once a point is deeper than `width`. With width 2, d = -1
        // gives -1, in the stroke, and d = -3 gives 1, past its inner edge.
        return std::max(d, -d - width);
      },
      [=](Vec2) { return color; });
}

void PixelCanvas::FillVerticalGradient(ScreenRect rect, Color top, Color bottom) {
  // Sampling at pixel centres means the end rows are not quite the pure end colours: in a
  // rectangle 4 high at y = 0, the first row mixes at 0.5 / 4 = 0.125.
  PaintShape([=](Vec2 p) { return RoundedRectDistance(p, rect, 0); },
             [=](Vec2 p) { return Mix(top, bottom, rect.h > 0 ? (p.y - rect.y) / rect.h : 0); });
}

TexturePtr PixelCanvas::ToTexture(std::string name) const {
  std::vector<uint8_t> px(size_t(width_) * height_ * 4);
  // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128.
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color c = Get(x, y);
      // Tests the rounded byte, so a pixel too faint to survive the conversion is treated like an
      // unpainted one.
      if (byte(c.a) == 0) {
        // Borrow the average colour of painted neighbours so edges filter cleanly.
        float sum[3] = {0, 0, 0}, weight = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            // Neighbours outside the canvas read as clear and add no weight, so border pixels need
            // no special case. Weighting by alpha lets the more solid neighbours decide the
            // colour.
            const Color n = Get(x + dx, y + dy);
            sum[0] += n.r * n.a;
            sum[1] += n.g * n.a;
            sum[2] += n.b * n.a;
            weight += n.a;
          }
        c = weight > 0 ? Color{sum[0] / weight, sum[1] / weight, sum[2] / weight, 0} : Color::Clear();
      }
      uint8_t* p = &px[(size_t(y) * width_ + x) * 4];
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = byte(c.a);
    }
  return Texture::FromPixels(width_, height_, std::move(px), std::move(name));
}

PicturePtr PixelCanvas::ToPicture(float pixelsPerUnit, Vec2 pivot, SliceBorder border, std::string name) const {
  return Picture::FromTexture(ToTexture(std::move(name)), pixelsPerUnit, pivot, border);
}

// ---- PictureMaker --------------------------------------------------------------------------

float PictureMaker::PixelsPerUnitOnScreen(const Camera& camera) { return camera.PixelsPerUnit(); }

int PictureMaker::PixelsFor(float worldSize, float pixelsPerUnit) {
  // The small subtraction absorbs float error: a product of 128.0001 stays 128 pixels where a
  // plain ceil would give 129.
  return std::max(1, int(std::ceil(worldSize * pixelsPerUnit - 1e-3f)));
}

PicturePtr PictureMaker::Circle(int diameter, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  canvas.FillCircle({diameter / 2.0f, diameter / 2.0f}, diameter / 2.0f, color);
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "circle");
}

PicturePtr PictureMaker::Ring(int diameter, float thickness, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  const float r = diameter / 2.0f;
  // A thickness beyond the radius is cut to an inner radius of 0 rather than a negative one.
  canvas.FillRing({r, r}, r, std::max(0.0f, r - thickness), color);
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "ring");
}

PicturePtr PictureMaker::SoftDot(int diameter, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  const float r = diameter / 2.0f;
  const Vec2 c{r, r};
  canvas.PaintShape([=](Vec2 p) { return CircleDistance(p, c, r); },
                    [=](Vec2 p) {
                      const float t = std::min(1.0f, (p - c).Length() / r);
                      // Falls from 1 at the centre to 0 at the rim and is flat at both ends, so
                      // neither shows a visible step; halfway out it is (1 - 0.25)² = 0.5625.
                      const float falloff = (1 - t * t) * (1 - t * t);
                      return WithAlpha(color, color.a * falloff);
                    });
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "dot");
}

PicturePtr PictureMaker::RoundedRect(int width, int height, float radius, Color fill, float pixelsPerUnit,
                                     Color outline, float outlineWidth) {
  width = Positive(width, "width");
  height = Positive(height, "height");
  radius = std::clamp(radius, 0.0f, std::min(width, height) / 2.0f);
  PixelCanvas canvas(width, height);
  const ScreenRect rect{0, 0, float(width), float(height)};
  canvas.FillRoundedRect(rect, radius, fill);
  // Painted after the fill so that it covers the fill's outer band.
  if (outlineWidth > 0 && outline.a > 0) canvas.StrokeRoundedRect(rect, radius, outlineWidth, outline);
  // The border reaches one pixel past the curve, so the stretched middle is plain.
  const float b = std::min(std::ceil(std::max(radius, outlineWidth)) + 1, std::floor(std::min(width, height) / 2.0f));
  // With a 64 x 64 picture, radius 12 and outline 2, the border is min(12 + 1, 32) = 13. The
  // half-side limit keeps opposite borders from overlapping: 20 x 20 with radius 10 gets 10, not
  // 11.
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {b, b, b, b}, "rounded rect");
}

PicturePtr PictureMaker::Gradient(int width, int height, Color top, Color bottom, float pixelsPerUnit) {
  width = Positive(width, "width");
  height = Positive(height, "height");
  PixelCanvas canvas(width, height);
  canvas.FillVerticalGradient({0, 0, float(width), float(height)}, top, bottom);
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "gradient");
}

}  // namespace eng
