/*
 * Draws the shop's icons and in-use marks in code. Each icon is a function giving the signed
 * distance from a point to its outline, negative inside, on a 96-unit square; shapes are joined
 * with min and cut out with max of a negated distance. Glyph scales such a function to the
 * requested size and paints it white. The in-use frame and badge are painted straight onto a
 * canvas and share one green.
 */
#include "ui/skin/ShopArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "engine/present/PictureMaker.h"

namespace nUI::nSkin::art {
namespace {

using eng::Vec2;

constexpr eng::Color kInUse = eng::Color::FromBytes(72, 214, 96);
constexpr float kDesign = 96;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Distance to a stroke with round ends. The clamp keeps the nearest point between a and b: for p
// (25, 20), a (10, 20), b (20, 20) and half width 5, t stops at 1 and the result is 5 - 5 = 0, on
// the cap's rim. The ends must differ, or t divides by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 ab = b - a, ap = p - a;
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  return Length(ap - ab * t) - halfWidth;
}

// A convex polygon, its corners clockwise on screen (y down), by its half-planes: exact enough
// at the edges for a soft one-pixel rim.
float ConvexDistance(Vec2 p, std::initializer_list<Vec2> corners) {
  float distance = -1e9f;
  // Starting from the last corner includes the edge that closes the polygon.
  const Vec2* previous = std::data(corners) + corners.size() - 1;
  for (const Vec2& corner : corners) {
    const Vec2 d = corner - *previous;
    // The largest half-plane distance wins, so a point is inside only if it is inside every edge.
    // In the play triangle, (47, 48) lies 7 inside the left edge and deeper inside the others,
    // giving -7. Corners in the opposite order would flip the sign.
    distance = std::max(distance, ((p.x - previous->x) * d.y - (p.y - previous->y) * d.x) / Length(d));
    previous = &corner;
  }
  return distance;
}

float RoundBox(Vec2 p, float left, float top, float right, float bottom, float radius) {
  return eng::RoundedRectDistance(p, {left, top, right - left, bottom - top}, radius);
}

// A white glyph of a signed distance designed on the 96 square, drawn at `pixels`.
template <class Distance>
eng::PicturePtr Glyph(int pixels, Distance distance, const char* name) {
  // The floor of 8 also keeps the scale below finite for a zero or negative size.
  pixels = std::max(pixels, 8);
  eng::PixelCanvas canvas(pixels, pixels);
  const float k = kDesign / float(pixels);
  // Points go to design units and distances come back to pixels, so the soft rim keeps its width
  // at any size. At 48 pixels k is 2: pixel 24 is tested at 48, and a distance of 6 becomes 3.
  canvas.PaintShape([&](Vec2 p) { return distance(p * k) / k; }, [](Vec2) { return eng::Color::White(); });
  return canvas.ToPicture(float(pixels) / kDesign, {0.5f, 0.5f}, {}, name);
}

// The legs run to y = 56 while the body starts at 46, so the two overlap and leave no seam.
float LockDistance(Vec2 p) {
  const Vec2 centre{48, 42};
  const float radius = 17, half = 6;
  // The shackle: the upper half of a ring, its two legs running down into the body.
  const float shackle = p.y < centre.y ? std::abs(Length(p - centre) - radius) - half
                                       : std::min(SegmentDistance(p, {centre.x - radius, centre.y}, {centre.x - radius, 56}, half),
                                                  SegmentDistance(p, {centre.x + radius, centre.y}, {centre.x + radius, 56}, half));
  const float body = RoundBox(p, 20, 46, 76, 84, 9);
  const float keyhole = std::min(eng::CircleDistance(p, {48, 61}, 6.5f), SegmentDistance(p, {48, 62}, {48, 72}, 3));
  // Negating the keyhole cuts it out of the body: at (48, 61) its distance is -6.5, so the body
  // gives 6.5, which is outside.
  return std::min(shackle, std::max(body, -keyhole));
}

float VideoDistance(Vec2 p) {
  const float screen = RoundBox(p, 12, 22, 84, 74, 15);
  // Subtracting 2 moves each edge of the triangle out by 2 units; the triangle is then cut out of
  // the screen, leaving a see-through sign.
  const float play = ConvexDistance(p, {{40, 34}, {62, 48}, {40, 62}}) - 2;
  return std::max(screen, -play);
}

float CartDistance(Vec2 p) {
  const float basket = ConvexDistance(p, {{24, 30}, {84, 30}, {76, 56}, {32, 56}}) - 3;
  // The strokes share their end points, so the round ends close the bends.
  const float handle = std::min({SegmentDistance(p, {10, 20}, {20, 20}, 5), SegmentDistance(p, {20, 20}, {31, 64}, 5),
                                 SegmentDistance(p, {31, 64}, {76, 64}, 5)});
  const float wheels = std::min(eng::CircleDistance(p, {38, 77}, 7.5f), eng::CircleDistance(p, {70, 77}, 7.5f));
  return std::min({basket, handle, wheels});
}

}  // namespace

eng::PicturePtr ShopIcon(int pixels) { return Glyph(pixels, CartDistance, "shop-cart"); }

eng::PicturePtr LockIcon(int pixels) { return Glyph(pixels, LockDistance, "shop-lock"); }

eng::PicturePtr VideoIcon(int pixels) { return Glyph(pixels, VideoDistance, "shop-video"); }

eng::PicturePtr InUseFrame() {
  constexpr int kSide = 96;
  constexpr float kRadius = 40, kWidth = 9;
  eng::PixelCanvas canvas(kSide, kSide);
  canvas.StrokeRoundedRect({2, 2, kSide - 4.0f, kSide - 4.0f}, kRadius, kWidth, kInUse);
  // The curve ends 2 + 40 = 42 pixels in, so a border of 44 holds whole corners and leaves 96 - 88
  // = 8 pixels in the middle to stretch.
  const float border = kRadius + 4;
  return canvas.ToPicture(1, {0.5f, 0.5f}, {border, border, border, border}, "shop-in-use");
}

eng::PicturePtr InUseBadge(int pixels) {
  pixels = std::max(pixels, 8);
  eng::PixelCanvas canvas(pixels, pixels);
  const float c = pixels / 2.0f;
  canvas.FillCircle({c, c}, c - 0.5f, eng::Color::FromBytes(34, 120, 48));
  // Painted second, over the dark disc, so a dark rim remains: at 76 pixels the radii are 37.5 and
  // about 32.7.
  canvas.FillCircle({c, c}, c * 0.86f, kInUse);
  return canvas.ToPicture(1, {0.5f, 0.5f}, {}, "shop-in-use-badge");
}

}  // namespace nUI::nSkin::art
