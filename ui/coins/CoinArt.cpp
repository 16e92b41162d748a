/*
 * Paints the coin and the pill from distance functions, negative inside a shape and positive
 * outside, each paired with a colour function. Layers go on back to front, so the order of the
 * paint calls is part of the look. LightAt shades the coin's rim, face, star and gloss from one
 * direction. The coin is sized in pixels, while the pill converts canvas units to pixels first.
 */
#include "ui/coins/CoinArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/present/PictureMaker.h"

namespace nUI::nButtonCoin::art {
namespace {

using eng::Color;
using eng::Vec2;

constexpr Color kRimDark = Color::FromBytes(150, 92, 14);
constexpr Color kRimLight = Color::FromBytes(255, 226, 120);
constexpr Color kFaceLight = Color::FromBytes(255, 214, 72);
constexpr Color kFaceDark = Color::FromBytes(226, 150, 22);
constexpr Color kStarLight = Color::FromBytes(255, 246, 196);
constexpr Color kStarShade = Color::FromBytes(176, 106, 12);
constexpr Color kOutline = Color::FromBytes(112, 64, 8);

constexpr Color kPillFill = Color::FromBytes(24, 30, 54, 228);
constexpr Color kPillEdge = Color::FromBytes(255, 255, 255, 46);
constexpr Color kPillShadow{0, 0, 0, 0.34f};
constexpr float kPillShadowBlur = 14;  // canvas units
constexpr float kPillShadowDrop = 6;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Eases from 0 at edge0 to 1 at edge1 and stays flat beyond them; halfway gives 0.5. The edges
// must differ, since their difference is a divisor.
float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// How much a point faces the light: 1 towards the upper left, 0 towards the lower right.
float LightAt(Vec2 p, Vec2 centre, float radius) {
  // The direction has length 1, so dividing by the radius keeps the term within -1 to 1 inside the
  // circle; the centre gets 0.5.
  const Vec2 towardsLight{-0.7071f, -0.7071f};  // pixels have y down
  return std::clamp(0.5f + 0.5f * Dot(p - centre, towardsLight) / radius, 0.0f, 1.0f);
}

// Signed distance to a five-pointed star of outer radius `radius` (inner radius 0.45 of it),
// one point straight up.
float StarDistance(Vec2 p, Vec2 centre, float radius) {
  std::array<Vec2, 10> corners;
  for (int i = 0; i < 10; ++i) {
    // Corners step by 36 degrees from straight up, which is -90 with y down; even ones are tips,
    // odd ones notches.
    const float angle = -eng::kPi / 2 + i * eng::kPi / 5;
    const float r = i % 2 == 0 ? radius : radius * 0.45f;
    corners[i] = {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
  }
  float nearest = 1e9f;
  bool inside = false;
  // j trails i by one corner and starts at the last, so the first pass covers the closing edge
  // from corner 9 to corner 0.
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 a = corners[j], b = corners[i];
    const Vec2 edge = b - a, fromA = p - a;
    // Clamping keeps the nearest point on the edge itself; unclamped, the distance would be to the
    // endless line through it.
    const float h = std::clamp(Dot(fromA, edge) / Dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, Length(fromA - edge * h));
    // Counts the edges crossed by a ray to the right; an odd number means inside. The first test
    // also drops level edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * edge.x) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

}  // namespace

eng::PicturePtr CoinPicture(int diameter, float pixelsPerUnit) {
  diameter = std::max(diameter, 8);
  eng::PixelCanvas canvas(diameter, diameter);
  const float radius = diameter / 2.0f - 0.5f;
  const Vec2 centre{diameter / 2.0f, diameter / 2.0f};
  // At the smallest diameter, 8, radius is 3.5 and the rim takes its 1.5 minimum, which leaves a
  // face of 2.
  const float rimWidth = std::max(radius * 0.16f, 1.5f);
  const float faceRadius = radius - rimWidth;

  // The rim, a bevel bright where it faces the light, inside a dark outline.
  canvas.PaintShape([&](Vec2 p) { return eng::CircleDistance(p, centre, radius); },
                    [&](Vec2 p) { return eng::Lerp(kRimDark, kRimLight, LightAt(p, centre, radius)); });
  canvas.FillRing(centre, radius, radius - std::max(radius * 0.05f, 1.0f), kOutline);
  // The face is sunk into the rim: its shading runs the other way, with a thin shadow line at
  // its upper-left edge.
  canvas.PaintShape([&](Vec2 p) { return eng::CircleDistance(p, centre, faceRadius); },
                    [&](Vec2 p) {
                      const float light = LightAt(p, centre, faceRadius);
                      const float edge = Smoothstep(faceRadius * 0.82f, faceRadius, Length(p - centre));
                      // With edge 0 the blend runs from 0.65 where light is 1 up to 1 where light
                      // is 0; with edge 1 it is 0.35 throughout.
                      Color c = eng::Lerp(kFaceDark, kFaceLight, 0.35f + 0.65f * (1 - light) * (1 - edge) + 0.3f * light * (1 - edge));
                      return eng::Lerp(c, kStarShade, edge * light * 0.55f);
                    });
  // The embossed star: a shadow to the lower right, then the raised star lit from above.
  const float starRadius = faceRadius * 0.62f;
  const Vec2 drop{starRadius * 0.07f, starRadius * 0.07f};
  canvas.PaintShape([&](Vec2 p) { return StarDistance(p, centre + drop, starRadius); },
                    [&](Vec2) { return WithAlpha(kStarShade, 0.9f); });
  canvas.PaintShape([&](Vec2 p) { return StarDistance(p, centre - drop * 0.4f, starRadius); },
                    [&](Vec2 p) { return eng::Lerp(kFaceLight, kStarLight, LightAt(p, centre, starRadius)); });
  // Gloss: a soft bright crescent along the upper-left of the coin.
  canvas.PaintShape([&](Vec2 p) { return eng::CircleDistance(p, centre, radius * 0.96f); },
                    [&](Vec2 p) {
                      const Vec2 glossCentre = centre + Vec2{radius * 0.22f, radius * 0.22f};
                      // Positive only beyond a circle moved to the lower right, which leaves a
                      // crescent: the upper-left end of the shape lies about 0.35 radii outside
                      // it, the coin's centre well inside.
                      const float outside = Length(p - glossCentre) - radius * 0.92f;
                      const float alpha = Smoothstep(0, radius * 0.18f, outside) * 0.45f * LightAt(p, centre, radius);
                      return Color{1, 1, 1, alpha};
                    });
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "coin");
}

float PillMargin() { return kPillShadowBlur + kPillShadowDrop; }

eng::PicturePtr PillPicture(float heightUnits, float pixelsPerUnit) {
  const float scale = std::clamp(pixelsPerUnit, 0.1f, 4.0f);
  const int margin = int(std::ceil(PillMargin() * scale));
  const float radius = std::max(heightUnits * scale / 2, 2.0f);
  const int height = 2 * margin + int(std::ceil(2 * radius));
  const int width = height + 2;  // the two middle columns are what stretches
  eng::PixelCanvas canvas(width, height);
  const eng::ScreenRect pill{float(margin), float(margin), float(width - 2 * margin), float(height - 2 * margin)};
  const float blur = kPillShadowBlur * scale;
  const eng::ScreenRect shadow{pill.x, pill.y + kPillShadowDrop * scale, pill.w, pill.h};
  // Growing the shape by blur lets the fade run past the shadow's outline, where alpha is half of
  // 0.34, to zero at blur pixels out.
  canvas.PaintShape([&](Vec2 p) { return eng::RoundedRectDistance(p, shadow, radius) - blur; },
                    [&](Vec2 p) {
                      const float d = eng::RoundedRectDistance(p, shadow, radius);
                      return WithAlpha(kPillShadow, kPillShadow.a * (1 - Smoothstep(-blur, blur, d)));
                    });
  canvas.FillRoundedRect(pill, radius, kPillFill);
  canvas.StrokeRoundedRect(pill, radius, std::max(2.0f * scale, 1.0f), kPillEdge);
  // For 104 units at scale 0.5: margin 10, radius 26, picture 74 by 72, border 36, so the borders
  // leave just two columns to stretch.
  const float border = float(margin) + radius;
  return canvas.ToPicture(scale, {0.5f, 0.5f}, {border, border, border, border}, "coin-pill");
}

}  // namespace nUI::nButtonCoin::art
