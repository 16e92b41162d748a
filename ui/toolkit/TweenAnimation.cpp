/*
 * Turns a TweenRecord into an engine tween and controls its playback. CreateTween resolves the
 * target object, Build picks the component that suits the record's kind, and Animate ties the
 * tween to it through a getter and a setter. The result is kept in tween_, which the playback
 * methods share: Restart, Play and Rewind create it on demand, while Pause and Kill act on what is
 * there. Where the target or a fitting component is missing, a tween that changes nothing takes
 * its place, so playback and completion go on as usual.
 */
#include "ui/toolkit/TweenAnimation.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/audio/AudioSource.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIGraphic.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"

namespace lib::tarn::UI::Tween {
namespace {

using eng::Color;
using eng::TweenKind;
using eng::TweenRecord;
using eng::TweenValue;
using eng::Vec3;

// Declared without a body: a value type other than the three below fails at link time, so a new
// one needs its own specialisation.
template <class V>
V ValueAs(const TweenValue& value);
template <>
float ValueAs<float>(const TweenValue& value) { return value.AsFloat(); }
template <>
Vec3 ValueAs<Vec3>(const TweenValue& value) { return value.AsVec3(); }
template <>
Color ValueAs<Color>(const TweenValue& value) { return value.AsColor(); }

// A tween of one value of `component`, read and written through `get` / `set`. The component is
// held weakly: once it is gone the tween goes on keeping time without touching it.
template <class V, class C, class Get, class Set>
eng::Tween Animate(C& component, Get get, Set set, const TweenRecord& record) {
  eng::Ref<C> ref(&component);
  std::function<void(V)> setter = [ref, set](V value) {
    if (C* c = ref.Get()) set(*c, value);
  };
  auto& tweens = eng::TweenSystem::Instance();
  const V end = ValueAs<V>(record.to);
  // With a recorded start value the component's present value plays no part, so no getter is
  // needed.
  if (record.from) return tweens.FromTo(std::move(setter), ValueAs<V>(*record.from), end, record.duration);
  // Without one, the start comes from the component itself; V{} answers for a component that is
  // already gone.
  std::function<V()> getter = [ref, get]() -> V {
    if (C* c = ref.Get()) return get(*c);
    return V{};
  };
  return tweens.To(std::move(getter), std::move(setter), end, record.duration);
}

// World-space move. A UI element goes through its UIRect, and the tween then depends on that
// component's life rather than the object's.
eng::Tween AnimateMove(eng::Object& target, const TweenRecord& record) {
  if (auto* rect = target.GetComponent<eng::UIRect>())
    return Animate<Vec3>(*rect, [](eng::UIRect& r) { return r.WorldPosition(); },
                         [](eng::UIRect& r, Vec3 p) { r.SetWorldPosition(p); }, record);
  return Animate<Vec3>(target, [](eng::Object& o) { return o.GetTransform().Position(); },
                       [](eng::Object& o, Vec3 p) { o.GetTransform().SetPosition(p); }, record);
}

// For a UI element the z of the recorded values has no effect, because the setter passes on x and
// y alone.
eng::Tween AnimateLocalMove(eng::Object& target, const TweenRecord& record) {
  // UI elements are placed by their anchored position, not by the transform's.
  if (auto* rect = target.GetComponent<eng::UIRect>())
    return Animate<Vec3>(*rect, [](eng::UIRect& r) { return Vec3(r.AnchoredPosition()); },
                         [](eng::UIRect& r, Vec3 p) { r.SetAnchoredPosition(p.xy()); }, record);
  return Animate<Vec3>(target, [](eng::Object& o) { return o.GetTransform().LocalPosition(); },
                       [](eng::Object& o, Vec3 p) { o.GetTransform().SetLocalPosition(p); }, record);
}

eng::Tween AnimateScale(eng::Object& target, const TweenRecord& record) {
  return Animate<Vec3>(target, [](eng::Object& o) { return o.GetTransform().LocalScale(); },
                       [](eng::Object& o, Vec3 s) { o.GetTransform().SetLocalScale(s); }, record);
}

// The angle is tweened as a plain number, so nothing here picks the shorter way round: from 350 to
// 10 is a change of -340 degrees.
eng::Tween AnimateRotate(eng::Object& target, const TweenRecord& record) {
  // A UI element turns inside its parent; a world object in the world.
  if (target.GetComponent<eng::UIRect>())
    return Animate<float>(target, [](eng::Object& o) { return o.GetTransform().LocalRotation(); },
                          [](eng::Object& o, float d) { o.GetTransform().SetLocalRotation(d); }, record);
  return Animate<float>(target, [](eng::Object& o) { return o.GetTransform().Rotation(); },
                        [](eng::Object& o, float d) { o.GetTransform().SetRotation(d); }, record);
}

}  // namespace

// The delay counts once and the duration once per loop: delay 0.5, duration 2 and 3 loops give
// 6.5. A loop count of zero or below is taken as one run.
float TweenAnimation::TotalTime() const {
  const int runs = record.loops > 0 ? record.loops : 1;
  return record.delay + record.duration * float(runs);
}

// An override comes before the record's path, and an empty path means this component's own object.
// A path that leads nowhere gives null, which Build handles.
eng::Object* TweenAnimation::ResolveTarget() const {
  if (targetOverride_) return targetOverride_.Get();
  if (record.target.empty()) return &GetObject();
  return GetObject().FindChild(record.target);
}

// Stands in for a tween that cannot be built. It has the record's duration, so whatever waits for
// onComplete is still called at the usual time; the warning carries the reason.
eng::Tween TweenAnimation::KeepTime(const std::string& why) {
  eng::Log::Warning("Tween \"" + record.id + "\" on " + GetObject().Name() + ": " + why + "; it only keeps time");
  return eng::TweenSystem::Instance().Progress([](float) {}, record.duration);
}

// Each case returns as soon as it finds a component it can drive. A break means that none was
// found and leads to the fallback at the end. Where a case tries several components, their order
// decides which one is animated.
eng::Tween TweenAnimation::Build(eng::Object* target) {
  const std::string kind(eng::TweenKindName(record.kind));
  // Has to come before the switch, whose cases dereference the target. It also applies to Float,
  // which does not use the target: with a wrong path its setter is not called.
  if (!target) return KeepTime("no object \"" + record.target + "\" below it");
  switch (record.kind) {
    case TweenKind::Move: return AnimateMove(*target, record);
    case TweenKind::LocalMove: return AnimateLocalMove(*target, record);
    case TweenKind::Scale: return AnimateScale(*target, record);
    case TweenKind::Rotate: return AnimateRotate(*target, record);
    case TweenKind::Color:
      if (auto* graphic = target->GetComponent<eng::UIGraphic>())
        return Animate<Color>(*graphic, [](eng::UIGraphic& g) { return g.GetColor(); },
                              [](eng::UIGraphic& g, Color c) { g.SetColor(c); }, record);
      if (auto* sprite = target->GetComponent<eng::SpriteRenderer>())
        return Animate<Color>(*sprite, [](eng::SpriteRenderer& s) { return s.GetColor(); },
                              [](eng::SpriteRenderer& s, Color c) { s.SetColor(c); }, record);
      break;
    case TweenKind::Fade:
      // The group comes first, so an object with both a CanvasGroup and a graphic has the group's
      // alpha changed and the graphic's own left alone.
      if (auto* group = target->GetComponent<eng::CanvasGroup>())
        return Animate<float>(*group, [](eng::CanvasGroup& g) { return g.Alpha(); },
                              [](eng::CanvasGroup& g, float a) { g.SetAlpha(a); }, record);
      if (auto* graphic = target->GetComponent<eng::UIGraphic>())
        return Animate<float>(*graphic, [](eng::UIGraphic& g) { return g.Alpha(); },
                              [](eng::UIGraphic& g, float a) { g.SetAlpha(a); }, record);
      if (auto* sprite = target->GetComponent<eng::SpriteRenderer>())
        return Animate<float>(*sprite, [](eng::SpriteRenderer& s) { return s.Alpha(); },
                              [](eng::SpriteRenderer& s, float a) { s.SetAlpha(a); }, record);
      break;
    case TweenKind::Fill:
      if (auto* image = target->GetComponent<eng::UIImage>())
        return Animate<float>(*image, [](eng::UIImage& i) { return i.FillAmount(); },
                              [](eng::UIImage& i, float f) { i.SetFillAmount(f); }, record);
      break;
    case TweenKind::Volume:
      if (auto* source = target->GetComponent<eng::AudioSource>())
        return Animate<float>(*source, [](eng::AudioSource& s) { return s.Volume(); },
                              [](eng::AudioSource& s, float v) { s.SetVolume(v); }, record);
      break;
    case TweenKind::CameraSize:
      if (auto* camera = target->GetComponent<eng::Camera>())
        return Animate<float>(*camera, [](eng::Camera& c) { return c.OrthographicSize(); },
                              [](eng::Camera& c, float s) { c.SetOrthographicSize(s); }, record);
      break;
    case TweenKind::Float:
      // The setter is needed to build the tween and is tested again at each write, as it may be
      // cleared meanwhile. Without a getter or a recorded start the value starts from 0.
      if (floatSetter)
        return Animate<float>(*this,
                              [](TweenAnimation& a) { return a.floatGetter ? a.floatGetter() : 0.0f; },
                              [](TweenAnimation& a, float v) { if (a.floatSetter) a.floatSetter(v); }, record);
      return KeepTime("a Float tween needs a floatSetter");
  }
  return KeepTime("\"" + target->Name() + "\" has nothing a " + kind + " tween can move");
}

// Does nothing while a tween is active, so changes to the record or to options such as autoKill do
// not reach a tween already built. Kill it first to have it built anew.
void TweenAnimation::CreateTween() {
  if (tween_.IsActive()) return;
  eng::Tween tween = Build(ResolveTarget());
  // The completion callback holds a weak ref instead of `this`, so it does nothing if the
  // component is gone by then.
  eng::Ref<TweenAnimation> self(this);
  eng::ApplyRecordSettings(tween, record)
      .SetUpdate(unscaledTime)
      .SetAutoKill(autoKill)
      .SetTarget(static_cast<const eng::Trackable*>(this))
      .OnComplete([self] {
        if (TweenAnimation* animation = self.Get()) animation->onComplete.Invoke();
      });
  // Without autoPlay the tween is built but waits for Play.
  if (!autoPlay) tween.Pause();
  tween_ = tween;
}

void TweenAnimation::Restart() {
  CreateTween();
  tween_.Restart();
}

void TweenAnimation::Play() {
  CreateTween();
  tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Rewind() {
  CreateTween();
  tween_.Rewind();
}

// Clearing the handle lets the next Restart, Play or Rewind build a new tween from the record as
// it then stands.
void TweenAnimation::Kill(bool complete) {
  tween_.Kill(complete);
  tween_ = {};
}

// With autoCreate off, nothing is built until a playback method asks for it.
void TweenAnimation::Start() {
  if (autoCreate) CreateTween();
}

// The tween belongs to the tween system and would otherwise go on keeping time after this
// component is gone.
void TweenAnimation::OnDestroy() { Kill(); }

// Adds one component per record and returns them in the order of the records. The pointers do not
// own the components and must not be used after `owner` is destroyed.
std::vector<TweenAnimation*> TweenAnimation::AddFromRecords(eng::Object& owner,
                                                            const std::vector<eng::TweenRecord>& records) {
  std::vector<TweenAnimation*> added;
  added.reserve(records.size());
  for (const auto& record : records) added.push_back(&owner.AddComponent<TweenAnimation>(record));
  return added;
}

}  // namespace lib::tarn::UI::Tween
