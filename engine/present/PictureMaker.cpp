#include "engine/present/PictureMaker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"

namespace eng {

namespace {
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
Color Mix(Color a, Color b, float t) { return Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

int Positive(int v, const char* what) {
  if (v > 0) return v;
  Log::Warning(std::string("Procedural picture needs a positive ") + what + "; using 1");
  return 1;
}
}  // namespace

float CircleDistance(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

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
  if (p[3] <= 0) return Color::Clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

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
        return std::max(d, -d - width);
      },
      [=](Vec2) { return color; });
}

void PixelCanvas::FillVerticalGradient(ScreenRect rect, Color top, Color bottom) {
  PaintShape([=](Vec2 p) { return RoundedRectDistance(p, rect, 0); },
             [=](Vec2 p) { return Mix(top, bottom, rect.h > 0 ? (p.y - rect.y) / rect.h : 0); });
}

TexturePtr PixelCanvas::ToTexture(std::string name) const {
  std::vector<uint8_t> px(size_t(width_) * height_ * 4);
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color c = Get(x, y);
      if (byte(c.a) == 0) {
        // Borrow the average colour of painted neighbours so edges filter cleanly.
        float sum[3] = {0, 0, 0}, weight = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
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
  return std::max(1, int(std::ceil(worldSize * pixelsPerUnit - 1e-3f)));
}

PicturePtr PictureMaker::Circle(int diameter, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  canvas.FillCircle({diameter / 2.0f, diameter / 2.0f}, diameter / 2.0f, color);
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "circle");
}

PicturePtr PictureMaker::ShadedBall(int diameter, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  const float r = diameter / 2.0f;
  const Vec2 c{r, r};
  // Light from the upper left, slightly in front.
  const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
  canvas.PaintShape([=](Vec2 p) { return CircleDistance(p, c, r); },
                    [=](Vec2 p) {
                      const float nx = (p.x - c.x) / r, ny = (c.y - p.y) / r;
                      const float rr = std::min(1.0f, nx * nx + ny * ny);
                      const float nz = std::sqrt(1 - rr);
                      const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
                      Color shaded = Scaled(color, 0.50f + 0.62f * lambert);
                      // Light bouncing up from below lifts the lower rim a little.
                      shaded = Mix(shaded, Scaled(color, 1.1f), 0.25f * Smooth(0.55f, 1.0f, -ny) * Smooth(0.5f, 1.0f, rr));
                      // Darker edge, so the ball stands apart from its neighbours.
                      shaded = Mix(shaded, Scaled(color, 0.35f), 0.55f * Smooth(0.80f, 1.0f, std::sqrt(rr)));
                      // Broad soft sheen, then a small sharp highlight.
                      const float hx = nx + 0.36f, hy = ny - 0.40f;
                      const float sheen = 1 - Smooth(0.0f, 0.42f, std::sqrt(hx * hx + hy * hy));
                      shaded = Mix(shaded, Color::White(), 0.35f * sheen);
                      const float sx = nx + 0.34f, sy = ny - 0.42f;
                      const float spot = 1 - Smooth(0.04f, 0.14f, std::sqrt(sx * sx * 0.8f + sy * sy * 1.4f));
                      shaded = Mix(shaded, Color::White(), 0.9f * spot);
                      return WithAlpha(shaded, color.a);
                    });
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "ball");
}

PicturePtr PictureMaker::Ring(int diameter, float thickness, Color color, float pixelsPerUnit) {
  diameter = Positive(diameter, "diameter");
  PixelCanvas canvas(diameter, diameter);
  const float r = diameter / 2.0f;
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
  if (outlineWidth > 0 && outline.a > 0) canvas.StrokeRoundedRect(rect, radius, outlineWidth, outline);
  // The border reaches one pixel past the curve, so the stretched middle is plain.
  const float b = std::min(std::ceil(std::max(radius, outlineWidth)) + 1, std::floor(std::min(width, height) / 2.0f));
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {b, b, b, b}, "rounded rect");
}

PicturePtr PictureMaker::Gradient(int width, int height, Color top, Color bottom, float pixelsPerUnit) {
  width = Positive(width, "width");
  height = Positive(height, "height");
  PixelCanvas canvas(width, height);
  canvas.FillVerticalGradient({0, 0, float(width), float(height)}, top, bottom);
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "gradient");
}

PicturePtr PictureMaker::GlassTube(int width, int height, float pixelsPerUnit, Color tint) {
  width = Positive(width, "width");
  height = std::max(Positive(height, "height"), width + 8);
  PixelCanvas canvas(width, height);
  const float w = float(width), h = float(height);
  const float lip = std::max(3.0f, w * 0.09f);    // the rim at the top
  const float wall = std::max(2.0f, w * 0.045f);  // bright glass edge
  const float inset = lip * 0.35f;                // the body is a little narrower than the lip
  const ScreenRect body{inset, lip * 0.5f, w - 2 * inset, h - lip * 0.5f};
  const float bottomRadius = body.w / 2;
  // Body: a capsule open at the top (a rounded rect whose top corners are cut off by the lip).
  auto bodyDistance = [=](Vec2 p) {
    const ScreenRect extended{body.x, body.y - body.w, body.w, body.h + body.w};
    return RoundedRectDistance(p, extended, bottomRadius);
  };
  auto across = [=](Vec2 p) { return (p.x - body.x) / body.w; };  // 0 left .. 1 right
  // Faint glass with a cool tone, denser at the sides where the light passes more glass.
  canvas.PaintShape(bodyDistance, [=](Vec2 p) {
    const float t = across(p), side = std::abs(t - 0.5f) * 2;
    return Color{0.80f * tint.r, 0.90f * tint.g, 1.0f * tint.b, (0.10f + 0.16f * side * side) * tint.a};
  });
  // Bright edge all along the wall.
  canvas.PaintShape(
      [=](Vec2 p) {
        const float d = bodyDistance(p);
        return std::max(d, -d - wall);
      },
      [=](Vec2) { return Color{0.92f * tint.r, 0.97f * tint.g, 1.0f * tint.b, 0.75f * tint.a}; });
  // Shine down the left side, fading out before the bottom.
  const ScreenRect shine{body.x + body.w * 0.16f, lip * 1.6f, std::max(2.0f, body.w * 0.10f), h - lip * 1.6f - bottomRadius * 1.1f};
  canvas.PaintShape([=](Vec2 p) { return RoundedRectDistance(p, shine, shine.w / 2); },
                    [=](Vec2 p) {
                      const float t = (p.y - shine.y) / std::max(1.0f, shine.h);
                      return Color{1, 1, 1, 0.45f * (1 - Smooth(0.6f, 1.0f, t)) * tint.a};
                    });
  // A thin second reflection on the right.
  const ScreenRect glint{body.x + body.w * 0.78f, lip * 2.0f, std::max(1.5f, body.w * 0.04f), h * 0.35f};
  canvas.FillRoundedRect(glint, glint.w / 2, Color{1, 1, 1, 0.25f * tint.a});
  // Lip: a rounded band across the top.
  canvas.FillRoundedRect({0, 0, w, lip}, lip / 2, Color{0.88f * tint.r, 0.95f * tint.g, 1.0f * tint.b, 0.85f * tint.a});
  canvas.FillRoundedRect({lip * 0.5f, lip * 0.22f, w - lip, lip * 0.28f}, lip * 0.14f, Color{1, 1, 1, 0.6f * tint.a});
  const float top = std::ceil(lip * 1.6f) + 1;
  const float bottom = std::ceil(bottomRadius + wall) + 1;
  const float side = std::ceil(w / 2) - 1;
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.0f}, {side, bottom, side, top}, "glass tube");
}

}  // namespace eng
