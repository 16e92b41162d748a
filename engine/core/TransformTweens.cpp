/*
 * Each shortcut builds a tween whose callables hold a raw pointer to the transform, then passes it
 * to OnObject, which ties it to the transform's object. Where a getter is given, it is read when
 * the tween first gets past its delay, not here, so the motion starts from wherever the transform
 * is by then. DOKill selects by that same object, so it also ends tweens that other code has
 * targeted at it.
 */
#include "engine/core/TransformTweens.h"

#include <utility>

namespace eng {
namespace {

// The transform lives inside its object: the tween's target check on the object guards every
// access through these raw pointers.
Tween OnObject(Tween tween, Transform& transform) { return tween.SetTarget(&transform.GetObject()); }

}  // namespace

Tween DOMove(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return OnObject(
      TweenSystem::Instance().To([t] { return t->Position(); }, [t](Vec3 p) { t->SetPosition(p); }, end, duration),
      transform);
}

Tween DOLocalMove(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return OnObject(TweenSystem::Instance().To([t] { return t->LocalPosition(); },
                                             [t](Vec3 p) { t->SetLocalPosition(p); }, end, duration),
                  transform);
}

Tween DOScale(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return OnObject(TweenSystem::Instance().To([t] { return t->LocalScale(); },
                                             [t](Vec3 s) { t->SetLocalScale(s); }, end, duration),
                  transform);
}

// With `end` 2 and a scale of (1, 1, 5), the tween runs from (1, 1, 0) to (2, 2, 0) and each step
// writes z back as 5. z is read anew at each step, so a change made to it meanwhile is kept.
Tween DOScale(Transform& transform, float end, float duration) {
  Transform* t = &transform;
  // Only x and y move: z is depth-related and a flat sprite has no use for it.
  return OnObject(TweenSystem::Instance().To([t] { return Vec3{t->LocalScale().xy(), 0}; },
                                             [t](Vec3 s) { t->SetLocalScale({s.x, s.y, t->LocalScale().z}); },
                                             Vec3{end, end, 0}, duration),
                  transform);
}

Tween DORotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return OnObject(TweenSystem::Instance().To([t] { return t->Rotation(); }, [t](float d) { t->SetRotation(d); },
                                             endDegrees, duration),
                  transform);
}

Tween DOLocalRotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return OnObject(TweenSystem::Instance().To([t] { return t->LocalRotation(); },
                                             [t](float d) { t->SetLocalRotation(d); }, endDegrees, duration),
                  transform);
}

Tween DOPath(Transform& transform, BezierPath path, float duration, bool faceTravel) {
  Transform* t = &transform;
  std::function<void(float)> turn;
  if (faceTravel) turn = [t](float degrees) { t->SetRotation(degrees); };
  return OnObject(FollowPath(std::move(path), [t](Vec3 p) { t->SetPosition(p); }, duration, std::move(turn)),
                  transform);
}

// With `complete` true, each unfinished tween first writes its final value and runs its completion
// callback; otherwise the transform stays where it is.
void DOKill(Transform& transform, bool complete) { TweenSystem::Instance().KillTarget(&transform.GetObject(), complete); }

}  // namespace eng
