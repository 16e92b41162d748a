#include "gameplay/Ball.h"

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/Tube.h"

namespace nGameplay {

using eng::Vec3;

namespace {

float RandomIn(float lo, float hi) {
  static std::mt19937 rng(std::random_device{}());
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// The corner of an arc between two tube tops: at the height of the higher top, above the
// lower one. None when the tops are within one unit of height.
bool ArcCorner(Vec3 a, Vec3 b, Vec3& corner) {
  if (std::fabs(b.y - a.y) <= 1.0f) return false;
  const float x = b.y < a.y ? b.x : a.x;
  corner = {x, std::max(a.y, b.y), 0};
  return true;
}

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
  eng::TweenSystem::Instance().KillTarget(&GetObject());
  BallAnimateManager::StopAnimate(this);
  IsBallMoving = false;
  GetTransform().SetLocalPosition({0, 0, 0});
  SetDrawOrder(kRestDrawOrder);
  if (view.setFacing) view.setFacing(*this, 0);
}

void Ball::SetDrawOrder(int order) {
  drawOrder_ = order;
  if (view.setDrawOrder) view.setDrawOrder(*this, order);
}

void Ball::BeginMotion() {
  // A new motion replaces whatever this ball was doing, flights included.
  eng::TweenSystem::Instance().KillTarget(&GetObject());
  BallAnimateManager::StopAnimate(this);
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
  const Vec3 slot = GetObject().Parent() ? GetObject().Parent()->GetTransform().Position() : GetTransform().Position();
  StartFlight(FlightFromTop(GetTransform().Position(), tube->SlotTop->GetTransform().Position(), slot, tangleVector,
                            tangleVectorSmall),
              true, std::move(done));
}

void Ball::MoveToNewTubeFromBot(Tube* oldTube, Done done) {
  BeginMotion();
  if (!tube || !tube->SlotTop || !oldTube || !oldTube->SlotTop) return;
  const Vec3 slot = GetObject().Parent() ? GetObject().Parent()->GetTransform().Position() : GetTransform().Position();
  StartFlight(FlightFromInside(GetTransform().Position(), oldTube->SlotTop->GetTransform().Position(),
                               tube->SlotTop->GetTransform().Position(), slot, tangleVector, tangleVectorSmall),
              false, std::move(done));
}

void Ball::StartFlight(eng::BezierPath path, bool fromTop, Done done) {
  SetDrawOrder(kFlightDrawOrder);
  BallAnimateManager::StartAnimate(this);
  eng::Transform& t = GetTransform();
  eng::Ref<Ball> self(this);
  // The picture, not the ball, turns to face the travel: the ball's origin is its resting point
  // on the slot, below the picture's centre.
  auto face = [self](float degrees) {
    if (self && self->view.setFacing) self->view.setFacing(*self, degrees);
  };
  eng::FollowPath(std::move(path), [&t](Vec3 p) { t.SetPosition(p); }, kFlightSeconds, face)
      .SetTarget(&GetObject())
      .OnComplete([self, fromTop, done] {
        if (self) self->EndFlight(fromTop, done);
      });
}

void Ball::EndFlight(bool fromTop, const Done& done) {
  eng::Ref<Ball> self(this);
  if (done) done();
  if (!self) return;
  SetDrawOrder(kRestDrawOrder);
  IsBallMoving = false;
  BallAnimateManager::StopAnimate(this);
  // At rest the ball stands upright again in its slot, whatever way it faced in flight.
  if (view.setFacing) view.setFacing(*this, 0);
  if (fromTop) {
    OnBallInsert();
  } else {
    PlayBallBounce();
    PlaySoundInsert();
  }
  if (self) CheckCompleteTube();
}

}  // namespace nGameplay
