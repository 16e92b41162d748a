#include "gameplay/Ball.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/Tube.h"

namespace nGameplay {

using eng::Vec3;

namespace {

float RandomIn(float lo, float hi) { return eng::Random::Range(lo, hi); }

// The corner of an arc between two tube tops: at the height of the higher top, above the
// lower one. None when the tops are within one unit of height.
bool ArcCorner(Vec3 a, Vec3 b, Vec3& corner) {
  if (std::fabs(b.y - a.y) <= 1.0f) return false;
  const float x = b.y < a.y ? b.x : a.x;
  corner = {x, std::max(a.y, b.y), 0};
  return true;
}

Vec3 WorldPosition(const eng::Object& object) { return object.GetTransform().Position(); }

}  // namespace

void Ball::OnEnable() { UpdateBallRenderer(); }

void Ball::OnDestroy() {
  BallAnimateManager::StopAnimate(this);
  eng::TweenSystem::Instance().KillTarget(&GetObject());
}

void Ball::SetBall(int id) {
  BallId = id;
  UpdateBallRenderer();
}

void Ball::UpdateBallRenderer() {
  if (view.refreshPicture) view.refreshPicture(*this);
}

void Ball::SetHideBall(bool hidden) {
  IssHideBall = hidden;
  if (view.showCover) view.showCover(*this, hidden, false);
}

void Ball::ShowBallIfHide() {
  if (!IssHideBall) return;
  IssHideBall = false;
  if (view.showCover) view.showCover(*this, false, true);  // the cover fades out
}

void Ball::OnBallInsert() {
  PlaySoundInsert();
  if (view.playPeng) view.playPeng(*this);
  PlayBallBounce();
}

void Ball::PlayBallBounce() {
  if (view.playBounce) view.playBounce(*this);
}

void Ball::PlaySoundInsert() {
  const float pitch = RandomIn(0.9f, 1.0f);
  const float volume = RandomIn(0.9f, 1.0f);
  if (view.playInsert) view.playInsert(*this, pitch, volume);
}

void Ball::CheckCompleteTube() {
  if (tube) tube->OnBallArrived(this);
}

void Ball::Settle() {
  StopMotion();
  IsBallMoving = false;
  GetTransform().SetLocalPosition({0, 0, 0});
}

void Ball::StopMotion() {
  eng::TweenSystem::Instance().KillTarget(&GetObject());
  BallAnimateManager::StopAnimate(this);
  RestPose();
}

void Ball::RestPose() {
  if (view.setFacing) view.setFacing(*this, 0);
  SetDrawOrder(kRestDrawOrder);
}

void Ball::SetDrawOrder(int order) {
  drawOrder_ = order;
  if (view.setDrawOrder) view.setDrawOrder(*this, order);
}

void Ball::BeginMotion() {
  // A new motion replaces whatever this ball was doing, flights included; a flight cut short
  // must not leave the picture turned or drawn in front of the tubes.
  StopMotion();
  IsBallMoving = true;
}

void Ball::MoveToTop(Done done) {
  BeginMotion();
  if (!tube || !tube->SlotTop) return;
  eng::Transform& t = GetTransform();
  const Vec3 target = tube->SlotTop->GetTransform().Position();
  eng::Ref<Ball> self(this);
  eng::TweenSystem::Instance()
      .To([&t] { return t.Position(); }, [&t](Vec3 p) { t.SetPosition(p); }, target, kLiftSeconds)
      .SetEase(eng::Ease::OutSine)
      .SetTarget(&GetObject())
      .OnComplete([self, done] {
        if (!self) return;
        self->IsBallMoving = false;
        if (done) done();
      });
}

void Ball::MoveToBot(Done done) {
  BeginMotion();
  eng::Transform& t = GetTransform();
  eng::Ref<Ball> self(this);
  eng::TweenSystem::Instance()
      .To([&t] { return t.LocalPosition(); }, [&t](Vec3 p) { t.SetLocalPosition(p); }, Vec3{0, 0, 0}, kLiftSeconds)
      .SetEase(eng::Ease::InSine)
      .SetTarget(&GetObject())
      .OnComplete([self, done] {
        if (!self) return;
        self->IsBallMoving = false;
        if (done) done();
        if (self) self->OnBallInsert();
      });
}

eng::BezierPath Ball::FlightFromTop(Vec3 start, Vec3 targetTop, Vec3 slot, Vec3 v, Vec3 w) {
  const Vec3 up2{0, 2, 0};
  Vec3 corner;
  const bool arc = ArcCorner(start, targetTop, corner);
  eng::BezierPath path;
  path.Add(start, start - v, arc ? corner : start + up2);
  path.Add(targetTop, arc ? corner : targetTop + v, targetTop - v);
  path.Add(slot, slot + w, slot - w);
  return path;
}

eng::BezierPath Ball::FlightFromInside(Vec3 start, Vec3 sourceTop, Vec3 targetTop, Vec3 slot, Vec3 v, Vec3 w) {
  const Vec3 up2{0, 2, 0};
  Vec3 corner;
  const bool arc = ArcCorner(sourceTop, targetTop, corner);
  eng::BezierPath path;
  path.Add(start, start - w, start + w);
  path.Add(sourceTop, sourceTop - v, arc ? corner : sourceTop + up2);
  path.Add(targetTop, arc ? corner : targetTop + v, targetTop - v);
  path.Add(slot, slot + w, slot - w);
  return path;
}

void Ball::MoveToNewTubeFromTop(Done done) {
  BeginMotion();
  if (!tube || !tube->SlotTop) return;
  const Vec3 start = GetTransform().Position();  // the hover point the ball leaves
  const FlightEnds ends = EndsOfFlight();
  const Vec3 v = tangleVector, w = tangleVectorSmall;
  eng::Ref<eng::Object> targetTop(tube->SlotTop);
  StartFlight(
      [=](eng::BezierPath& path) {
        if (!targetTop) return false;
        path = FlightFromTop(start, WorldPosition(*targetTop), ends.SlotPosition(), v, w);
        return true;
      },
      ends.slot, true, std::move(done));
}

void Ball::MoveToNewTubeFromBot(Tube* oldTube, Done done) {
  BeginMotion();
  if (!tube || !tube->SlotTop || !oldTube || !oldTube->SlotTop) return;
  // The start stays where it is inside the old tube, so it is kept relative to that tube's top.
  const Vec3 startBelowSourceTop = GetTransform().Position() - WorldPosition(*oldTube->SlotTop);
  const FlightEnds ends = EndsOfFlight();
  const Vec3 v = tangleVector, w = tangleVectorSmall;
  eng::Ref<eng::Object> sourceTop(oldTube->SlotTop), targetTop(tube->SlotTop);
  StartFlight(
      [=](eng::BezierPath& path) {
        if (!sourceTop || !targetTop) return false;
        const Vec3 source = WorldPosition(*sourceTop);
        path = FlightFromInside(source + startBelowSourceTop, source, WorldPosition(*targetTop), ends.SlotPosition(), v, w);
        return true;
      },
      ends.slot, false, std::move(done));
}

Ball::FlightEnds Ball::EndsOfFlight() {
  FlightEnds ends;
  ends.slot = GetObject().Parent();
  ends.fallback = GetTransform().Position();
  return ends;
}

Vec3 Ball::FlightEnds::SlotPosition() const { return slot ? WorldPosition(*slot) : fallback; }

void Ball::StartFlight(PathBuilder build, eng::Ref<eng::Object> slot, bool fromTop, Done done) {
  SetDrawOrder(kFlightDrawOrder);
  BallAnimateManager::StartAnimate(this);
  eng::Ref<Ball> self(this);
  // The path is built again at every step from where the tubes stand now: a board that slides
  // under the ball (a tube added, the window resized) bends the flight with it, and the flight
  // always ends on the slot.
  auto path = std::make_shared<eng::BezierPath>();
  build(*path);
  eng::TweenSystem::Instance()
      .Progress(
          [self, build, path, slot](float u) {
            if (!self) return;
            build(*path);  // when an end is gone the last path stands
            self->StepFlight(*path, slot.Get(), u);
          },
          kFlightSeconds)
      .SetEase(eng::Ease::Linear)
      .SetTarget(&GetObject())
      .OnComplete([self, fromTop, done] {
        if (self) self->EndFlight(fromTop, done);
      });
}

void Ball::StepFlight(const eng::BezierPath& path, eng::Object* slot, float u) {
  eng::Transform& t = GetTransform();
  if (u >= 1 && slot && GetObject().Parent() == slot)
    t.SetLocalPosition({0, 0, 0});  // exactly on the slot's origin, free of rounding
  else
    t.SetPosition(path.Evaluate(u));
  // The picture, not the ball, turns to face the travel: the ball's origin is its resting point
  // on the slot, below the picture's centre.
  const Vec3 direction = path.Tangent(u);
  if (view.setFacing && direction.xy().Length() > kStillDirection) view.setFacing(*this, eng::FacingDegrees(direction));
}

void Ball::EndFlight(bool fromTop, const Done& done) {
  eng::Ref<Ball> self(this);
  if (done) done();
  if (!self) return;
  IsBallMoving = false;
  BallAnimateManager::StopAnimate(this);
  RestPose();  // upright again in its slot, whatever way it faced in flight
  if (fromTop) {
    OnBallInsert();
  } else {
    PlayBallBounce();
    PlaySoundInsert();
  }
  if (self) CheckCompleteTube();
}

}  // namespace nGameplay
