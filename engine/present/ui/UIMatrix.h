#pragma once
// The 2D affine map of a UI element: canvas.xy = [a c; b d] * local.xy + [tx ty].
#include <cmath>

#include "engine/core/Math.h"

namespace eng {

struct UIMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static UIMatrix Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UIMatrix Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static UIMatrix Rotate(float degreesCounterClockwise) {
    const float r = degreesCounterClockwise * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (directions and sizes, no translation).
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  UIMatrix operator*(const UIMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  bool IsInvertible() const { return std::fabs(Determinant()) > 1e-12f; }
  // The inverse map; a degenerate map (zero scale) gives the identity, callers check
  // IsInvertible first where it matters.
  UIMatrix Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) <= 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace eng
