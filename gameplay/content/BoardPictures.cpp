#include "gameplay/content/BoardPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/PictureMaker.h"

namespace nContent {

using eng::CircleDistance;
using eng::Color;
using eng::PicturePtr;
using eng::PixelCanvas;
using eng::RoundedRectDistance;
using eng::ScreenRect;
using eng::Vec2;

namespace {
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
Color Mix(Color a, Color b, float t) { return eng::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

int Positive(int v, const char* what) {
  if (v > 0) return v;
  eng::Log::Warning(std::string("Procedural picture needs a positive ") + what + "; using 1");
  return 1;
}
}  // namespace

PicturePtr BoardPictures::ShadedBall(int diameter, Color color, float pixelsPerUnit) {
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

PicturePtr BoardPictures::GlassTube(int width, int height, float pixelsPerUnit, Color tint) {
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

}  // namespace nContent
