/*
 * Turns an image's settings and a rectangle into a triangle list; nothing is remembered between
 * calls. BuildImageMesh picks a builder by image type, and the builders describe each visible
 * piece as corners in own units plus matching picture fractions, which AddQuad turns into two
 * triangles. A filled image takes one more step: its full mesh is built first and then clipped
 * against half planes, so positions and texture coordinates are cut together.
 */
#include "engine/present/ui/UIImageMesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Texture coordinate of a point given as a fraction of the picture (fy from the bottom).
Vec2 UvAt(const Rect& uvRect, float fx, float fy) {
  // The element's y goes up while v goes down, hence the flip: with uvRect {0, 0.5, 1, 0.5}, fy 0
  // gives v 1 and fy 1 gives v 0.5.
  return {uvRect.x + fx * uvRect.w, uvRect.y + (1 - fy) * uvRect.h};
}

// A rectangle of the image (own units) showing a part of the picture (fractions).
void AddQuad(std::vector<MeshVertex>& out, const Rect& uvRect, Vec2 lo, Vec2 hi, Vec2 fLo, Vec2 fHi) {
  // Pieces without width or height are dropped; the nine-slice relies on this, since a zero border
  // gives an empty row or column.
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
  const MeshVertex bl{lo, UvAt(uvRect, fLo.x, fLo.y)};
  const MeshVertex br{{hi.x, lo.y}, UvAt(uvRect, fHi.x, fLo.y)};
  const MeshVertex tr{hi, UvAt(uvRect, fHi.x, fHi.y)};
  const MeshVertex tl{{lo.x, hi.y}, UvAt(uvRect, fLo.x, fHi.y)};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// The largest centred rectangle with the picture's proportions: a square picture in a 200 by 100
// rect gets w 100 and moves right by 50. Sizes of zero or less return the rect as it is, which
// also keeps the divisions valid.
Rect FitAspect(const Rect& rect, Vec2 sourcePixels) {
  if (sourcePixels.x <= 0 || sourcePixels.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
  const float pictureAspect = sourcePixels.x / sourcePixels.y;
  if (rect.w / rect.h > pictureAspect) {
    const float w = rect.h * pictureAspect;
    return {rect.x + (rect.w - w) / 2, rect.y, w, rect.h};
  }
  const float h = rect.w / pictureAspect;
  return {rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
}

// The same picture drawn simply stretched over the rectangle.
ImageShape StretchedOf(const ImageShape& s) {
  // The other fields keep their defaults, so preserveAspect is off and BuildSimple will not fit
  // the picture again.
  ImageShape plain;
  plain.uvRect = s.uvRect;
  plain.sourcePixels = s.sourcePixels;
  return plain;
}

void BuildSimple(std::vector<MeshVertex>& out, const ImageShape& s, const Rect& rect) {
  const Rect r = s.preserveAspect ? FitAspect(rect, s.sourcePixels) : rect;
  AddQuad(out, s.uvRect, {r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1});
}

// Edge positions along one axis of a nine-slice: the borders keep their size unless the rect
// is too small for both, then they shrink in proportion.
void SliceAxis(float start, float length, float lowBorder, float highBorder, float sourceLength, float pos[4],
               float frac[4]) {
  const float low = std::max(lowBorder, 0.0f), high = std::max(highBorder, 0.0f);
  float lowLen = low, highLen = high;
  // Borders 30 and 10 on a length of 20 shrink by 0.5 to 15 and 5; the inner edges then meet and
  // the middle piece is empty.
  if (lowLen + highLen > length && lowLen + highLen > 0) {
    const float shrink = length / (lowLen + highLen);
    lowLen *= shrink;
    highLen *= shrink;
  }
  pos[0] = start;
  pos[1] = start + lowLen;
  pos[2] = start + length - highLen;
  pos[3] = start + length;
  frac[0] = 0;
  // The fractions use the unshrunk borders, so a squeezed corner still shows its whole part of the
  // picture. The limits keep them in order: borders 6 and 6 of a source length 10 give 0.6 and
  // 0.6, not 0.6 and 0.4.
  frac[1] = sourceLength > 0 ? std::min(low / sourceLength, 1.0f) : 0;
  frac[2] = sourceLength > 0 ? std::max(1 - high / sourceLength, frac[1]) : 1;
  frac[3] = 1;
}

void BuildSliced(std::vector<MeshVertex>& out, const ImageShape& s, const Rect& rect) {
  const float k = s.unitsPerPixel;
  float xs[4], ys[4], fx[4], fy[4];
  // Border sizes are given in units here; the fractions still come from source pixels.
  SliceAxis(rect.x, rect.w, s.border.left * k, s.border.right * k, s.sourcePixels.x * k, xs, fx);
  // Own y goes up, so the bottom border is the low one and row 0 below is the bottom row.
  SliceAxis(rect.y, rect.h, s.border.bottom * k, s.border.top * k, s.sourcePixels.y * k, ys, fy);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !s.fillCenter) continue;
      AddQuad(out, s.uvRect, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {fx[col], fy[row]},
              {fx[col + 1], fy[row + 1]});
    }
}

void BuildTiled(std::vector<MeshVertex>& out, const ImageShape& s, const Rect& rect) {
  float tileW = s.sourcePixels.x * s.unitsPerPixel, tileH = s.sourcePixels.y * s.unitsPerPixel;
  if (tileW <= 0 || tileH <= 0 || rect.w <= 0 || rect.h <= 0) return;
  // Too many tiles to draw: grow them evenly so the count stays bounded.
  const float count = std::ceil(rect.w / tileW) * std::ceil(rect.h / tileH);
  // Both sides grow by the square root of the excess: 128 by 128 tiles are 16384, four times the
  // limit, so each side doubles and 64 by 64 remain.
  if (count > float(kMaxImageTiles)) {
    const float grow = std::sqrt(count / float(kMaxImageTiles));
    tileW *= grow;
    tileH *= grow;
  }
  // Tiles start at the lower left corner. The last ones are cropped, not squeezed: width 25 with
  // tiles of 10 gives 10, 10 and 5, the last showing fraction 0.5. The small tolerance stops
  // rounding from adding a sliver of a tile.
  for (float y = rect.y; y < rect.y + rect.h - 1e-4f; y += tileH) {
    const float h = std::min(tileH, rect.y + rect.h - y);
    for (float x = rect.x; x < rect.x + rect.w - 1e-4f; x += tileW) {
      const float w = std::min(tileW, rect.x + rect.w - x);
      AddQuad(out, s.uvRect, {x, y}, {x + w, y + h}, {0, 0}, {w / tileW, h / tileH});
    }
  }
}

// ---- clipping of triangles to convex regions -----------------------------------------------

struct HalfPlane {
  Vec2 point;
  Vec2 normal;  // inside where dot(normal, p - point) >= 0
  // Only the sign and the ratio of these values are used, so the normal need not have length 1.
  float Side(Vec2 p) const { return normal.x * (p.x - point.x) + normal.y * (p.y - point.y); }
};

using Polygon = std::vector<MeshVertex>;

// Position and uv move by the same t, so the picture stays in place where a triangle is cut.
MeshVertex Between(const MeshVertex& a, const MeshVertex& b, float t) {
  return {Lerp(a.position, b.position, t), Lerp(a.uv, b.uv, t)};
}

// Walks the edges, the last one wrapping to the first corner, keeps corners on the inner side and
// adds a point where an edge changes sides. An empty polygon stays empty.
Polygon ClipPolygon(const Polygon& poly, const HalfPlane& plane) {
  Polygon out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& a = poly[i];
    const MeshVertex& b = poly[(i + 1) % n];
    const float sa = plane.Side(a.position), sb = plane.Side(b.position);
    if (sa >= 0) out.push_back(a);
    // The sides differ here, so sa - sb is never zero; sa 3 and sb -1 cut the edge at t 0.75.
    if ((sa >= 0) != (sb >= 0)) out.push_back(Between(a, b, sa / (sa - sb)));
  }
  return out;
}

// A fan from the first corner is enough because a triangle cut by half planes stays convex; n
// corners give n - 2 triangles.
void AppendFan(std::vector<MeshVertex>& out, const Polygon& poly) {
  for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

// Keeps the parts of the triangles inside every plane of the region.
std::vector<MeshVertex> ClipMesh(const std::vector<MeshVertex>& mesh, const std::vector<HalfPlane>& region) {
  std::vector<MeshVertex> out;
  for (size_t t = 0; t + 2 < mesh.size(); t += 3) {
    Polygon poly{mesh[t], mesh[t + 1], mesh[t + 2]};
    for (const HalfPlane& plane : region) {
      poly = ClipPolygon(poly, plane);
      // Fewer than three corners means nothing is left, so the other planes are skipped.
      if (poly.size() < 3) break;
    }
    if (poly.size() >= 3) AppendFan(out, poly);
  }
  return out;
}

// Degrees run counter-clockwise from the right with y up: 90 gives (0, 1).
Vec2 Direction(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {std::cos(r), std::sin(r)};
}

float OriginAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return 90;
    case FillOrigin::Left: return 180;
    case FillOrigin::Bottom: return 270;
  }
  return 270;
}

// Keeps one side of a straight cut, so the picture is revealed, not squeezed. Filling 0.25 from
// the right of a rect at x 0 with width 100 keeps x from 75 to 100. Origins that do not suit the
// method count as Left or Bottom.
std::vector<MeshVertex> FillLinear(const std::vector<MeshVertex>& base, const ImageShape& s, const Rect& rect) {
  const float f = s.fillAmount;
  HalfPlane plane;
  if (s.fillMethod == FillMethod::Horizontal) {
    plane = s.fillOrigin == FillOrigin::Right ? HalfPlane{{rect.x + rect.w * (1 - f), 0}, {1, 0}}
                                              : HalfPlane{{rect.x + rect.w * f, 0}, {-1, 0}};
  } else {
    plane = s.fillOrigin == FillOrigin::Top ? HalfPlane{{0, rect.y + rect.h * (1 - f)}, {0, 1}}
                                            : HalfPlane{{0, rect.y + rect.h * f}, {0, -1}};
  }
  return ClipMesh(base, {plane});
}

// The swept sector, cut into wedges of at most 90 degrees (each one convex).
std::vector<MeshVertex> FillRadial(const std::vector<MeshVertex>& base, const ImageShape& s, const Rect& rect) {
  const Vec2 centre = rect.Center();
  const float sweep = 360.0f * s.fillAmount;
  const float origin = OriginAngle(s.fillOrigin);
  // Counter-clockwise from `from` to `from + sweep`.
  const float from = s.fillClockwise ? origin - sweep : origin;
  std::vector<MeshVertex> out;
  // Two half planes cannot describe a sector wider than 180 degrees, so a sweep of 216 becomes
  // wedges of 90, 90 and 36.
  for (float done = 0; done < sweep - 1e-4f; done += 90.0f) {
    const float a0 = from + done, a1 = from + std::min(done + 90.0f, sweep);
    const Vec2 d0 = Direction(a0), d1 = Direction(a1);
    // Left of the first ray, right of the second.
    const std::vector<HalfPlane> wedge{{centre, {-d0.y, d0.x}}, {centre, {d1.y, -d1.x}}};
    auto part = ClipMesh(base, wedge);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<MeshVertex> BuildFilled(const ImageShape& s, const Rect& rect) {
  std::vector<MeshVertex> base;
  // The fill is measured on the fitted area, so the amount is a share of the visible picture and
  // not of the empty margins around it.
  const Rect area = s.preserveAspect && !s.fillSliced ? FitAspect(rect, s.sourcePixels) : rect;
  if (s.fillSliced && !s.border.IsZero())
    BuildSliced(base, s, area);
  else
    BuildSimple(base, StretchedOf(s), area);
  // The ends need no clipping: nothing at 0, the whole base mesh at 1. The fill functions thus get
  // an amount strictly between them.
  const float f = Clamp01(s.fillAmount);
  if (f <= 0) return {};
  if (f >= 1) return base;
  ImageShape clamped = s;
  clamped.fillAmount = f;
  return s.fillMethod == FillMethod::Radial360 ? FillRadial(base, clamped, area) : FillLinear(base, clamped, area);
}

}  // namespace

std::vector<MeshVertex> BuildImageMesh(const ImageShape& shape, const Rect& rect) {
  std::vector<MeshVertex> out;
  if (rect.w <= 0 || rect.h <= 0) return out;
  switch (shape.type) {
    case ImageType::Simple: BuildSimple(out, shape, rect); break;
    case ImageType::Sliced:
      // Without borders the picture is stretched over the whole rect, even when preserveAspect is
      // set.
      if (shape.border.IsZero()) BuildSimple(out, StretchedOf(shape), rect);
      else BuildSliced(out, shape, rect);
      break;
    case ImageType::Tiled: BuildTiled(out, shape, rect); break;
    case ImageType::Filled: out = BuildFilled(shape, rect); break;
  }
  return out;
}

// Sums half the absolute cross product of each triangle, so winding does not matter, but
// overlapping triangles count twice.
float MeshArea(const std::vector<MeshVertex>& mesh) {
  float area = 0;
  for (size_t t = 0; t + 2 < mesh.size(); t += 3) {
    const Vec2 a = mesh[t].position, b = mesh[t + 1].position, c = mesh[t + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

}  // namespace eng
