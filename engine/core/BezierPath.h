#pragma once
// Paths made of cubic Bezier segments, and a follower that moves something along one in a
// fixed time.
//
// Each point has a position, an incoming handle and an outgoing handle. The segment from
// point i to point i+1 runs from i's position, pulled by i's outgoing handle and by i+1's
// incoming handle, to i+1's position. The path parameter u in [0, 1] gives every segment an
// equal share, whatever its length.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace eng {

struct PathPoint {
  Vec3 position;
  Vec3 inHandle;
  Vec3 outHandle;
};

class BezierPath {
 public:
  BezierPath() = default;
  explicit BezierPath(std::vector<PathPoint> points) : points_(std::move(points)) {}

  void Add(const PathPoint& point) { points_.push_back(point); }
  void Add(Vec3 position, Vec3 inHandle, Vec3 outHandle) { points_.push_back({position, inHandle, outHandle}); }
  const std::vector<PathPoint>& Points() const { return points_; }
  size_t SegmentCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }
  bool Empty() const { return points_.empty(); }

  // Position at u (clamped to [0, 1]). A single point is the whole path; no points give 0.
  Vec3 Evaluate(float u) const;
  // Direction of travel at u: the derivative by u, not normalised. Where a handle sits on its
  // point the derivative vanishes, and a nearby direction along the curve is used instead;
  // zero only when the path does not move at all around u.
  Vec3 Tangent(float u) const;

  // One cubic Bezier segment and its derivative, at t in [0, 1].
  static Vec3 Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
  static Vec3 CubicDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

 private:
  // Segment index and local parameter for u.
  void Locate(float u, size_t& segment, float& t) const;
  Vec3 SegmentDerivative(size_t segment, float t) const;

  std::vector<PathPoint> points_;
};

// Angle in degrees, counter-clockwise from +x, of a direction in the view plane; used to turn
// an object about the viewing axis so that its +x side faces its travel.
float FacingDegrees(Vec3 direction);

// Moves along `path` in `duration` seconds, the parameter advancing linearly with time (the
// tween's ease is Linear; SetEase changes it). `setPosition` receives each position; when
// `setRotation` is given it receives FacingDegrees of the direction of travel (left alone
// while the path stands still). Returns the tween: kill, pause, target and OnComplete as any
// other. An empty path still keeps time, so an OnComplete callback always comes.
Tween FollowPath(BezierPath path, std::function<void(Vec3)> setPosition, float duration,
                 std::function<void(float)> setRotation = nullptr);

}  // namespace eng
