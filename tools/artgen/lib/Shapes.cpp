/*
 * Computes the signed distances behind the colour-marking symbols. SymbolSd picks a shape and
 * builds it from circles, rounded boxes and polygons: the smaller of two distances joins parts,
 * the larger one intersects them. PolygonSd handles the outlines given as point lists. The lists
 * that SymbolSd keeps as static locals are built once and only read afterwards.
 */
#include "tools/artgen/lib/Shapes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace artgen {

// Tracks the smallest squared distance to an edge and takes one square root at the end.
// Neighbouring points must differ, since each edge's squared length is a divisor; the last point
// joins back to the first without being repeated.
float PolygonSd(Vec2 p, std::span<const Vec2> v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    const Vec2 b = w - e * h;
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Each edge crossed by a sideways ray from p flips the sign, so an odd count means inside. The
    // >= and < pair keeps a corner exactly level with p from counting twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Wraps into 1..14: 15 gives Heart and 0 gives Dot. The added 14 is needed because % keeps a
// negative sign.
Symbol SymbolForId(int id) { return Symbol(((id - 1) % 14 + 14) % 14 + 1); }

namespace {

std::vector<Vec2> RegularPolygon(int sides, float radius, float rotation) {
  std::vector<Vec2> points;
  for (int i = 0; i < sides; ++i) {
    const float a = rotation + 2 * eng::kPi * float(i) / float(sides);
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

std::vector<Vec2> StarPoints(int tips, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < tips * 2; ++i) {
    const float a = eng::kPi / 2 + eng::kPi * float(i) / float(tips);
    const float r = (i % 2 == 0) ? outer : inner;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

float HeartSd(Vec2 p) {
  // Two circles and a point below, joined smoothly.
  p = {std::abs(p.x), p.y};
  const float lobe = CircleSd(p, {0.42f, 0.28f}, 0.46f);
  const std::array<Vec2, 3> tip = {Vec2{0, -0.92f}, Vec2{0.83f, 0.08f}, Vec2{0, 0.3f}};
  return std::min(lobe, PolygonSd(p, tip));
}

float DropSd(Vec2 p) {
  const float body = CircleSd(p, {0, -0.28f}, 0.6f);
  const std::array<Vec2, 3> tip = {Vec2{0, 0.95f}, Vec2{-0.52f, -0.02f}, Vec2{0.52f, -0.02f}};
  return std::min(body, PolygonSd(p, tip));
}

float MoonSd(Vec2 p) {
  const float outer = CircleSd(p, {0, 0}, 0.82f);
  const float bite = CircleSd(p, {0.38f, 0.22f}, 0.66f);
  // The negated bite distance is positive inside the second circle, so max cuts that circle out.
  return std::max(outer, -bite);
}

}  // namespace

float SymbolSd(Symbol symbol, Vec2 p) {
  switch (symbol) {
    // Scaling p up shrinks the heart; the division returns the distance to the caller's unit.
    case Symbol::Heart: return HeartSd(p * 1.05f) / 1.05f;
    case Symbol::Drop: return DropSd(p);
    case Symbol::Triangle: {
      static const auto tri = RegularPolygon(3, 0.95f, eng::kPi / 2);
      // Subtracting 0.04 moves the outline outwards and rounds its corners.
      return PolygonSd(p - Vec2{0, -0.12f}, tri) - 0.04f;
    }
    case Symbol::Star: {
      static const auto star = StarPoints(5, 1.0f, 0.44f);
      return PolygonSd(p - Vec2{0, -0.05f}, star);
    }
    case Symbol::Diamond: {
      static const std::array<Vec2, 4> d = {Vec2{0, 0.95f}, Vec2{0.66f, 0}, Vec2{0, -0.95f}, Vec2{-0.66f, 0}};
      return PolygonSd(p, d);
    }
    case Symbol::Square: return RoundBoxSd(p, {0, 0}, {0.66f, 0.66f}, 0.12f);
    // A band from 0.42 to 0.82 around the centre.
    case Symbol::Ring: return std::abs(Length(p) - 0.62f) - 0.2f;
    case Symbol::Plus:
      return std::min(RoundBoxSd(p, {0, 0}, {0.82f, 0.24f}, 0.08f), RoundBoxSd(p, {0, 0}, {0.24f, 0.82f}, 0.08f));
    case Symbol::Hexagon: {
      static const auto hex = RegularPolygon(6, 0.86f, 0);
      return PolygonSd(p, hex);
    }
    case Symbol::Moon: return MoonSd(p);
    case Symbol::Bolt: {
      static const std::array<Vec2, 7> bolt = {Vec2{0.18f, 1.0f},  Vec2{-0.55f, -0.08f}, Vec2{-0.04f, -0.08f},
                                               Vec2{-0.22f, -1.0f}, Vec2{0.58f, 0.18f},  Vec2{0.06f, 0.18f},
                                               Vec2{0.36f, 1.0f}};
      return PolygonSd(p, bolt);
    }
    case Symbol::Cross: {
      const Vec2 q = Rotate(p, eng::kPi / 4);
      return std::min(RoundBoxSd(q, {0, 0}, {0.9f, 0.22f}, 0.08f), RoundBoxSd(q, {0, 0}, {0.22f, 0.9f}, 0.08f));
    }
    case Symbol::Arrow: {
      static const std::array<Vec2, 7> arrow = {Vec2{0, 0.98f},     Vec2{0.78f, 0.12f},  Vec2{0.27f, 0.12f},
                                                Vec2{0.27f, -0.9f}, Vec2{-0.27f, -0.9f}, Vec2{-0.27f, 0.12f},
                                                Vec2{-0.78f, 0.12f}};
      return PolygonSd(p, arrow);
    }
    case Symbol::Dot: return std::min(CircleSd(p, {0, 0}, 0.34f), std::abs(Length(p) - 0.78f) - 0.09f);
  }
  return 1;
}

}  // namespace artgen
