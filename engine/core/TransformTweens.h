#pragma once
// Tween shortcuts for a transform. Each tween targets the transform's object, so
//   eng::DOKill(transform)   or   TweenSystem::Instance().KillTarget(&transform.GetObject())
// stops every one of them, and destroying the object drops them without touching it.
#include "engine/core/BezierPath.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {

// World position.
Tween DOMove(Transform& transform, Vec3 end, float duration);
// Position relative to the parent.
Tween DOLocalMove(Transform& transform, Vec3 end, float duration);
// Local scale; the float form scales x and y to `end` and leaves z alone.
Tween DOScale(Transform& transform, Vec3 end, float duration);
Tween DOScale(Transform& transform, float end, float duration);
// Rotation about the viewing axis in degrees, world or local. The angle is interpolated as a
// number: from 0 to 360 makes a full turn, from 350 to 10 turns back 340 degrees.
Tween DORotate(Transform& transform, float endDegrees, float duration);
Tween DOLocalRotate(Transform& transform, float endDegrees, float duration);
// Follows a path given in world space in `duration` seconds, the parameter linear in time;
// with `faceTravel` the transform's world rotation turns its +x side along the direction of
// travel.
Tween DOPath(Transform& transform, BezierPath path, float duration, bool faceTravel = false);

// Kills every tween that targets the transform's object.
void DOKill(Transform& transform, bool complete = false);

}  // namespace eng
