/*
 * Paints the bar, prize plate, wheel and needle pictures from signed distances, negative inside a
 * shape, which become soft edge coverage per pixel. Each public painter sizes a canvas, lays
 * shapes down from back to front and returns the result as a picture with a pivot. The wheel
 * painters share one coordinate system, pixels of the whole wheel picture with y down, so the ring
 * and a lit zone line up when their pivots are put on the same point. The file keeps no mutable
 * state, so the painters can be called in any order.
 */
#include "ui/unlock/UnlockArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/present/PictureMaker.h"

namespace nUI::nUnlockProgress::art {
namespace {

using eng::Color;
using eng::Vec2;

// Shapes are measured in units and painted in pixels without conversion, so a value other than 1
// would also need the distances, radii and margins scaled.
constexpr float kPixelsPerUnit = 1;
constexpr float kDegrees = 180.0f / eng::kPi;
constexpr float kZoneGap = 3;  // pixels between two zones

constexpr Color kDial = Color::FromBytes(30, 36, 66);
constexpr Color kDialRim = Color::FromBytes(255, 255, 255, 60);
constexpr Color kTrack = Color::FromBytes(20, 14, 48, 170);
constexpr Color kTrackEdge = Color::FromBytes(255, 255, 255, 56);
constexpr Color kFillTop = Color::FromBytes(255, 222, 96);
constexpr Color kFillBottom = Color::FromBytes(240, 150, 30);
constexpr Color kNeedle = Color::FromBytes(232, 64, 56);
constexpr Color kNeedleEdge = Color::FromBytes(255, 255, 255);
constexpr Color kNeedleShade = Color::FromBytes(0, 0, 0, 90);
constexpr Color kHub = Color::FromBytes(255, 206, 64);
constexpr Color kHubRim = Color::FromBytes(150, 92, 14);

// `t` is not clamped here: a value outside 0 ... 1 extrapolates past the end colours, so callers
// clamp where that matters.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Rounds up so that a fractional size is not cut off, and gives at least 1 so that a canvas is
// never empty.
int Pixels(float units) { return std::max(1, int(std::ceil(units * kPixelsPerUnit))); }

// The ring's centre on the wheel picture (pixels, y down).
Vec2 WheelCentre() { return {WheelPictureWidth() / 2, WheelPictureHeight() - kWheelMargin}; }

// A point's angle around the wheel's centre, from the left end over the top (0 ... 180), with
// the part below the centre line continuing past either end.
float WheelAngle(Vec2 p) {
  const Vec2 c = WheelCentre();
  // Both arguments are flipped, up and left being positive, so left gives 0, the top 90 and the
  // right 180.
  float angle = std::atan2(c.y - p.y, -(p.x - c.x)) * kDegrees;
  // Moves the seam of atan2 from the right end to straight down: a point just below the right end
  // gives -170, which becomes 190 and stays next to 180.
  if (angle < -90) angle += 360;
  return angle;
}

// Signed distance to one zone of the ring, grown by `grow` pixels.
float ZoneDistance(Vec2 p, size_t zone, float grow) {
  const Vec2 c = WheelCentre();
  const float r = Length({p.x - c.x, p.y - c.y});
  const float radial = std::max(r - kWheelOuter, kWheelInner - r);
  if (radial - grow > 1) return radial - grow;  // off the ring: no angle brings it nearer (and atan2 is dear)
  const float angle = WheelAngle(p);
  const float outside = std::max(kZoneEdges[zone] - angle, angle - kZoneEdges[zone + 1]) / kDegrees;
  // The angle past the nearer edge, in radians, times `r` is an arc length in pixels. Adding the
  // gap pulls each side of a zone in by 3, so neighbours end up 6 pixels apart at 44 degrees.
  return std::max(radial, outside * r + kZoneGap) - grow;
}

// The pixels around one zone grown by `grow`: the only ones its shape can reach.
eng::ScreenRect ZoneBox(size_t zone, float grow) {
  const Vec2 c = WheelCentre();
  // Starting from the centre keeps it inside the box, and so the pivot of WheelZoneGlow inside its
  // picture.
  float left = c.x, right = c.x, top = c.y, bottom = c.y;
  // Samples both arcs at one-degree steps. The extra half degree, with the min below, still takes
  // in the end edge if the steps don't land on it exactly.
  for (float angle = kZoneEdges[zone]; angle <= kZoneEdges[zone + 1] + 0.5f; angle += 1) {
    const float a = std::min(angle, kZoneEdges[zone + 1]) / kDegrees;
    for (float r : {kWheelInner - grow, kWheelOuter + grow}) {
      const Vec2 p{c.x - r * std::cos(a), c.y - r * std::sin(a)};
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
  }
  // Covers the bulge of the arc between samples, the growth sideways past the edge angles and the
  // soft pixel at the border.
  const float pad = grow + 3;
  return {left - pad, top - pad, right - left + 2 * pad, bottom - top + 2 * pad};
}

// PaintShape over the pixels of `box` only: a zone covers a fifth of the wheel's picture.
void PaintWithin(eng::PixelCanvas& canvas, eng::ScreenRect box, const std::function<float(Vec2)>& distance,
                 const std::function<Color(Vec2)>& color) {
  // Clipped to the canvas, since a box may start at negative coordinates.
  const int x0 = std::max(0, int(std::floor(box.x))), y0 = std::max(0, int(std::floor(box.y)));
  const int x1 = std::min(canvas.Width(), int(std::ceil(box.x + box.w)));
  const int y1 = std::min(canvas.Height(), int(std::ceil(box.y + box.h)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // Measured at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers half
      // and 0.5 or more nothing.
      const float cover = std::clamp(0.5f - distance(p), 0.0f, 1.0f);  // as PaintShape's edges
      if (cover > 0) canvas.Blend(x, y, color(p), cover);
    }
}

float RingDepth(Vec2 p) {
  const Vec2 c = WheelCentre();
  const float r = Length({p.x - c.x, p.y - c.y});
  return std::clamp((r - kWheelInner) / (kWheelOuter - kWheelInner), 0.0f, 1.0f);
}

// Distance to a stroke from `a` to `b` whose half width runs from `ra` to `rb`.
float TaperDistance(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
  const Vec2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  // The nearest point on the line from `a` to `b`, held between its ends, which makes both ends
  // round. `a` and `b` must differ, because their squared distance is the divisor.
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  return Length({ap.x - ab.x * t, ap.y - ab.y * t}) - (ra + (rb - ra) * t);
}

eng::PicturePtr Pill(float height, const std::function<Color(Vec2)>& fill, Color edge, const std::string& name) {
  const int h = Pixels(height), w = h * 3;
  eng::PixelCanvas canvas(w, h);
  const eng::ScreenRect rect{0.5f, 0.5f, w - 1.0f, h - 1.0f};
  // Half the inset rectangle's height, so the ends are full half circles.
  const float radius = (h - 1) / 2.0f;
  canvas.PaintShape([&](Vec2 p) { return eng::RoundedRectDistance(p, rect, radius); }, fill);
  if (edge.a > 0) canvas.StrokeRoundedRect(rect, radius, std::max(2.0f, h * 0.08f), edge);
  // The borders keep the round ends unstretched. For h = 40 they are 20 at the sides and 19 at top
  // and bottom, leaving a middle of 80 x 2 pixels to stretch.
  const float side = h / 2.0f, cap = std::max(0.0f, h / 2.0f - 1);
  return canvas.ToPicture(kPixelsPerUnit, {0.5f, 0.5f}, {side, cap, side, cap}, name);
}

constexpr float kHubRadius = 34;
constexpr float kNeedleMargin = 10;

}  // namespace

eng::PicturePtr BarTrack(float height) {
  return Pill(height, [](Vec2) { return kTrack; }, kTrackEdge, "unlock-bar-track");
}

eng::PicturePtr BarFill(float height) {
  // The rounded height Pill also uses, so the gradient ends exactly at the canvas's bottom edge.
  const float h = float(Pixels(height));
  return Pill(height, [h](Vec2 p) { return Mix(kFillTop, kFillBottom, std::clamp(p.y / h, 0.0f, 1.0f)); },
              Color::FromBytes(255, 255, 255, 70), "unlock-bar-fill");
}

eng::PicturePtr PrizePlate(float size) {
  const int side = Pixels(size);
  eng::PixelCanvas canvas(side, side);
  const Vec2 c{side / 2.0f, side / 2.0f};
  // Two pixels stay free around the disc for its soft edge; `size` must be above 4 to keep the
  // radius positive.
  const float r = side / 2.0f - 2;
  canvas.PaintShape([&](Vec2 p) { return eng::CircleDistance(p, c, r); },
                    [&](Vec2 p) {
                      const float d = Length({p.x - c.x, p.y - c.y}) / r;
                      return Mix(Color::FromBytes(255, 255, 255, 70), Color::FromBytes(255, 255, 255, 18), d);
                    });
  // The rim grows inwards from the disc's edge: 5 pixels for a side of 200, and 3 for sides up to
  // 120.
  canvas.FillRing(c, r, r - std::max(3.0f, side * 0.025f), Color::FromBytes(255, 255, 255, 90));
  return canvas.ToPicture(kPixelsPerUnit, {0.5f, 0.5f}, {}, "unlock-prize-plate");
}

float WheelPictureWidth() { return 2 * (kWheelOuter + kWheelMargin); }
float WheelPictureHeight() { return kWheelOuter + 2 * kWheelMargin; }

eng::PicturePtr WheelRing() {
  eng::PixelCanvas canvas(Pixels(WheelPictureWidth()), Pixels(WheelPictureHeight()));
  const Vec2 c = WheelCentre();
  // The dial behind the zones: a half disc a little larger than the ring.
  const float dial = kWheelOuter + kWheelMargin * 0.7f;
  // Taking the larger of two distances intersects the shapes: here the disc with the half plane
  // above the centre line.
  canvas.PaintShape([&](Vec2 p) { return std::max(eng::CircleDistance(p, c, dial), p.y - c.y); },
                    [](Vec2) { return kDial; });
  canvas.PaintShape(
      [&](Vec2 p) {
        const float r = Length({p.x - c.x, p.y - c.y});
        // A band 4 pixels wide just inside the dial's edge, radii 335.8 to 339.8, clear of the
        // zones, which end at 330.
        return std::max(std::abs(r - (dial - 2)) - 2, p.y - c.y);
      },
      [](Vec2) { return kDialRim; });
  for (size_t zone = 0; zone < kZoneColors.size(); ++zone) {
    const Color base = kZoneColors[zone];
    PaintWithin(canvas, ZoneBox(zone, 0), [zone](Vec2 p) { return ZoneDistance(p, zone, 0); },
                [base](Vec2 p) { return Mix(Mix(base, Color::Black(), 0.25f), Mix(base, Color::White(), 0.2f), RingDepth(p)); });
  }
  return canvas.ToPicture(kPixelsPerUnit, {0.5f, kWheelMargin / WheelPictureHeight()}, {}, "wheel-ring");
}

eng::PicturePtr WheelZoneGlow(size_t zone) {
  // An index past the end lights the last zone.
  zone = std::min(zone, kZoneColors.size() - 1);
  constexpr float kHalo = 8;
  // Drawn on the zone's own pixels only, placed by its pivot at the wheel's centre.
  const eng::ScreenRect box = ZoneBox(zone, kHalo);
  // Whole pixels, so `p + origin` samples the same points as WheelRing and the copy's edges match
  // the ring's. It can be negative: the first zone's box starts at x = -5.
  const Vec2 origin{std::floor(box.x), std::floor(box.y)};
  eng::PixelCanvas canvas(Pixels(box.x + box.w - origin.x), Pixels(box.y + box.h - origin.y));
  const Color lit = Mix(kZoneColors[zone], Color::White(), 0.55f);
  // A soft halo just outside the zone, then the zone itself lit.
  canvas.PaintShape([zone, origin](Vec2 p) { return ZoneDistance(p + origin, zone, kHalo); },
                    [](Vec2) { return Color::FromBytes(255, 255, 255, 90); });
  canvas.PaintShape([zone, origin](Vec2 p) { return ZoneDistance(p + origin, zone, 0); },
                    [lit, zone, origin](Vec2 p) {
                      return Mix(Mix(kZoneColors[zone], Color::White(), 0.25f), lit, RingDepth(p + origin));
                    });
  const Vec2 centre = WheelCentre() - origin;
  // The pivot's y counts from the bottom while canvas y counts from the top, hence the 1 minus.
  const Vec2 pivot{centre.x / canvas.Width(), 1 - centre.y / canvas.Height()};
  return canvas.ToPicture(kPixelsPerUnit, pivot, {}, "wheel-zone-" + std::to_string(zone));
}

// For a length of 200 the picture is 254 x 88, with the hub's centre 210 from the left, a fraction
// of about 0.83.
eng::Vec2 NeedleSize(float length) {
  return {kNeedleMargin + length + kHubRadius + kNeedleMargin, 2 * (kHubRadius + kNeedleMargin)};
}

float NeedleHubFraction(float length) { return (kNeedleMargin + length) / NeedleSize(length).x; }

eng::PicturePtr Needle(float length) {
  const Vec2 size = NeedleSize(length);
  eng::PixelCanvas canvas(Pixels(size.x), Pixels(size.y));
  const Vec2 hub{kNeedleMargin + length, size.y / 2};
  const Vec2 tip{kNeedleMargin + 4, size.y / 2};
  const Vec2 drop{0, 4};
  // The shadow is the same stroke moved 4 pixels down, painted first so the needle covers most of
  // it.
  canvas.PaintShape([&](Vec2 p) { return TaperDistance(p - drop, tip, hub, 7, 24); }, [](Vec2) { return kNeedleShade; });
  canvas.PaintShape([&](Vec2 p) { return TaperDistance(p, tip, hub, 7, 24); }, [](Vec2) { return kNeedleEdge; });
  // Adding 5 shrinks the stroke by 5 pixels all round, which leaves the light edge showing: half
  // widths of 7 and 24 become 2 and 19.
  canvas.PaintShape([&](Vec2 p) { return TaperDistance(p, tip, hub, 7, 24) + 5; },
                    [&](Vec2 p) { return Mix(kNeedle, Mix(kNeedle, Color::Black(), 0.3f), std::clamp((p.y - hub.y) / 20 + 0.5f, 0.0f, 1.0f)); });
  // Painted after the stroke to cover its wide end; the smaller discs on top leave a 5 pixel rim
  // and a highlight towards the upper left.
  canvas.FillCircle(hub, kHubRadius, kHubRim);
  canvas.FillCircle(hub, kHubRadius - 5, kHub);
  canvas.FillCircle({hub.x - 6, hub.y - 7}, kHubRadius * 0.35f, Color::FromBytes(255, 246, 196));
  return canvas.ToPicture(kPixelsPerUnit, {NeedleHubFraction(length), 0.5f}, {}, "wheel-needle");
}

}  // namespace nUI::nUnlockProgress::art
