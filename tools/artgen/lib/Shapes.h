#pragma once
// Signed distances of the shapes the art is made of (negative inside), in whatever unit the
// points are given in, and the symbols that mark ball colours.
#include <cmath>
#include <span>

#include "engine/core/Math.h"

namespace artgen {

using eng::Vec2;

inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline Vec2 Rotate(Vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float CircleSd(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }
inline float EllipseApproxSd(Vec2 p, Vec2 centre, Vec2 radii) {
  const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  const float k = Length(q);
  return (k - 1) * std::min(radii.x, radii.y);
}
// Axis-aligned box by centre and half size, with rounded corners.
inline float RoundBoxSd(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  const Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
inline float SegmentSd(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / std::max(1e-9f, Dot(ba, ba)), 0.0f, 1.0f);
  return Length(pa - ba * h) - radius;
}
// A closed polygon (any shape, any winding).
float PolygonSd(Vec2 p, std::span<const Vec2> points);

// The colour-marking symbols, one per colour id 1..14, on a unit-radius design (y up, centred).
enum class Symbol {
  Heart = 1, Drop, Triangle, Star, Diamond, Square, Ring, Plus, Hexagon, Moon, Bolt, Cross, Arrow, Dot
};
Symbol SymbolForId(int id);
float SymbolSd(Symbol symbol, Vec2 p);

}  // namespace artgen
