/*
 * Evaluates chains of cubic Bezier segments and drives a tween along them. Evaluate and Tangent
 * both go through Locate, which turns the path parameter into a segment and a local parameter, and
 * then apply the cubic or its derivative to that segment's two end points. FollowPath hands the
 * path and the callbacks to a PathDriver owned by the tween, whose Apply reports the position
 * first and the facing angle second.
 */
#include "engine/core/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr float kStillLength = 1e-6f;

// Moves its target along a path. The eased progress is the path parameter.
class PathDriver final : public TweenDriver {
 public:
  PathDriver(BezierPath path, std::function<void(Vec3)> setPosition, std::function<void(float)> setRotation)
      : path_(std::move(path)), setPosition_(std::move(setPosition)), setRotation_(std::move(setRotation)) {}

  void Apply(float progress) override {
    if (path_.Empty()) return;
    if (setPosition_) setPosition_(path_.Evaluate(progress));
    if (!setRotation_) return;
    const Vec3 direction = path_.Tangent(progress);
    // Only the view-plane part counts: a direction purely along z has no angle here, so the last
    // rotation stays.
    if (direction.xy().Length() > kStillLength) setRotation_(FacingDegrees(direction));
  }
  bool KnowsStart() const override { return true; }

 private:
  BezierPath path_;
  std::function<void(Vec3)> setPosition_;
  std::function<void(float)> setRotation_;
};

}  // namespace

Vec3 BezierPath::Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float s = 1 - t;
  return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

Vec3 BezierPath::CubicDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float s = 1 - t;
  return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
}

// Needs at least one segment, as count - 1 would wrap at zero; both callers handle shorter paths
// first. With two segments, u = 0.75 scales to 1.5, giving segment 1 and t = 0.5. At u = 1 the
// scaled value is 2, so the index is held at 1 and t becomes 1, the end of the last segment. NaN
// is read as 0 because casting it to an integer is undefined.
void BezierPath::Locate(float u, size_t& segment, float& t) const {
  const size_t count = SegmentCount();
  const float scaled = Clamp01(std::isnan(u) ? 0.0f : u) * float(count);
  segment = std::min(size_t(scaled), count - 1);
  t = std::clamp(scaled - float(segment), 0.0f, 1.0f);
}

Vec3 BezierPath::Evaluate(float u) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_.front().position;
  size_t segment;
  float t;
  Locate(u, segment, t);
  const PathPoint& a = points_[segment];
  const PathPoint& b = points_[segment + 1];
  return Cubic(a.position, a.outHandle, b.inHandle, b.position, t);
}

Vec3 BezierPath::SegmentDerivative(size_t segment, float t) const {
  const PathPoint& a = points_[segment];
  const PathPoint& b = points_[segment + 1];
  return CubicDerivative(a.position, a.outHandle, b.inHandle, b.position, t);
}

Vec3 BezierPath::Tangent(float u) const {
  if (points_.size() < 2) return {};
  size_t segment;
  float t;
  Locate(u, segment, t);
  const Vec3 exact = SegmentDerivative(segment, t);
  if (exact.Length() > kStillLength) return exact;
  // A handle on its own point stops the curve for an instant; the chord through a little of
  // the curve around u still says where it is heading.
  constexpr float kStep = 1e-3f;
  const PathPoint& a = points_[segment];
  const PathPoint& b = points_[segment + 1];
  // At an end of the segment the window is one-sided: t = 0 samples 0 and 0.001. Dividing by the
  // real width keeps the scale right, and the width is never zero.
  const float before = std::max(0.0f, t - kStep);
  const float after = std::min(1.0f, t + kStep);
  return (Cubic(a.position, a.outHandle, b.inHandle, b.position, after) -
          Cubic(a.position, a.outHandle, b.inHandle, b.position, before)) /
         (after - before);
}

float FacingDegrees(Vec3 direction) { return std::atan2(direction.y, direction.x) * 180.0f / kPi; }

Tween FollowPath(BezierPath path, std::function<void(Vec3)> setPosition, float duration,
                 std::function<void(float)> setRotation) {
  if (path.Empty()) Log::Warning("Path to follow has no points: the follower only keeps time");
  auto driver = std::make_unique<PathDriver>(std::move(path), std::move(setPosition), std::move(setRotation));
  return TweenSystem::Instance().Start(std::move(driver), duration).SetEase(Ease::Linear);
}

}  // namespace eng
