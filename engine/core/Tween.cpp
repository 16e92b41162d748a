/*
 * Runs tweens kept in a pool of slots. A handle holds a slot index and a serial, and Find turns it
 * into a live slot or null, so calls through a stale handle do nothing. Create lists a slot in
 * active_, and Update takes the live ones through Step and Advance, which read the start, write
 * the value and run the callbacks. User code may create or kill tweens at any of these points, so
 * during a dispatch a dead slot keeps its callables until the outermost DispatchScope ends, and
 * its index is reused only after Compact. Frame time must be advanced before Update.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

float Offset(float base, float by) { return base + by; }
Vec3 Offset(Vec3 base, Vec3 by) { return base + by; }
Color Offset(Color base, Color by) { return {base.r + by.r, base.g + by.g, base.b + by.b, base.a + by.a}; }

// Unclamped interpolation: overshooting eases (Back, Elastic) go past the ends on purpose.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

// A value moved between a start and an end through a setter.
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  ValueDriver(std::function<void(T)> setter, T start, T end)
      : setter_(std::move(setter)), start_(start), end_(end), knowsStart_(true) {}

  // For a relative tween end_ holds an offset until this call: start 10 and end 5 become 10 to 15.
  // A second call would add the offset again (10 to 20), so callers guard it with the slot's begun
  // flag, which a restart leaves set.
  void Begin(bool relative) override {
    if (!knowsStart_ && getter_) start_ = getter_();
    knowsStart_ = true;
    if (relative) end_ = Offset(start_, end_);
  }
  void Apply(float progress) override {
    if (setter_) setter_(Mix(start_, end_, progress));
  }
  bool KnowsStart() const override { return knowsStart_; }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_{};
  bool knowsStart_ = false;
};

// Hands the eased progress straight to a callback. There is no start value to read, so a rewind
// may apply progress 0 even before the tween has begun.
class ProgressDriver final : public TweenDriver {
 public:
  explicit ProgressDriver(std::function<void(float)> apply) : apply_(std::move(apply)) {}
  void Apply(float progress) override {
    if (apply_) apply_(progress);
  }
  bool KnowsStart() const override { return true; }

 private:
  std::function<void(float)> apply_;
};

template <class Setter>
void WarnIfNoSetter(const Setter& setter) {
  // Still build the tween: whoever waits for its completion callback must get it.
  if (!setter) Log::Warning("Tween built without a setter: it only keeps time");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Handle

Tween Tween::SetEase(Ease ease) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // The delay is subtracted from the slot's time at every step, so changing it on a running tween
  // shifts its progress.
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) {
    // Any negative count means endless, and 0 is raised to one pass.
    slot->loops = count < 0 ? kInfiniteLoops : std::max(1, count);
    slot->loopType = type;
  }
  return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->unscaled = unscaled;
  return *this;
}

Tween Tween::SetTarget(const void* key) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) {
    slot->target = key;
    // The alive flag belongs to the former object target; a plain key has none.
    slot->targetAlive.reset();
  }
  return *this;
}

Tween Tween::SetTarget(const Trackable* object) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) {
    slot->target = TweenSystem::Key(object);
    slot->targetAlive = object ? object->AliveFlag() : nullptr;
  }
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->relative = relative;
  return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->autoKill = autoKill;
  return *this;
}

// A tween has one completion callback, so a new one replaces the last. It is held by shared
// pointer so that the code running it can keep it alive with a cheap copy.
Tween Tween::OnComplete(std::function<void()> callback) const {
  if (auto* slot = TweenSystem::Instance().Find(*this))
    slot->onComplete = callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (auto* slot = TweenSystem::Instance().Find(*this))
    slot->onUpdate = callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
  return *this;
}

void Tween::Kill(bool complete) const {
  auto& system = TweenSystem::Instance();
  if (auto* slot = system.Find(*this)) system.Kill(*slot, complete);
}

void Tween::Restart() const {
  auto& system = TweenSystem::Instance();
  if (auto* slot = system.Find(*this)) system.Restart(*slot, true);
}

// Takes the same path as Restart but leaves the tween paused at its start until Play.
void Tween::Rewind() const {
  auto& system = TweenSystem::Instance();
  if (auto* slot = system.Find(*this)) system.Restart(*slot, false);
}

void Tween::Pause() const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->playing = false;
}

// Does not run a completed tween again: Step skips it while `complete` is set, and only Restart
// clears that.
void Tween::Play() const {
  if (auto* slot = TweenSystem::Instance().Find(*this)) slot->playing = true;
}

// A completed tween with auto-kill off still counts as active until it is killed.
bool Tween::IsActive() const { return TweenSystem::Instance().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const auto* slot = TweenSystem::Instance().Find(*this);
  return slot && slot->playing && !slot->complete;
}

bool Tween::IsComplete() const {
  const auto* slot = TweenSystem::Instance().Find(*this);
  return slot && slot->complete;
}

float Tween::Elapsed() const {
  const auto* slot = TweenSystem::Instance().Find(*this);
  if (!slot) return 0;
  double played = std::max(0.0, slot->time - slot->delay);
  if (!TweenSystem::Endless(*slot)) played = std::min(played, TweenSystem::TotalDuration(*slot));
  return float(played);
}

float Tween::Duration() const {
  const auto* slot = TweenSystem::Instance().Find(*this);
  return slot ? slot->duration : 0;
}

float Tween::Delay() const {
  const auto* slot = TweenSystem::Instance().Find(*this);
  return slot ? slot->delay : 0;
}

// ---------------------------------------------------------------------------------------------
// System

TweenSystem& TweenSystem::Instance() {
  static TweenSystem system;
  return system;
}

TweenSystem::~TweenSystem() { Clear(); }

TweenSystem::DispatchScope::~DispatchScope() {
  // Only the outermost scope releases, so a kill inside a nested dispatch cannot destroy a
  // callable that is still running further up the stack.
  if (--system_.dispatchDepth_ == 0) system_.ReleasePending();
}

// The index alone could match a later tween in a reused slot; the serial tells them apart. Clear
// does not reset nextSerial_, so handles from before it stay stale as well.
TweenSystem::Slot* TweenSystem::Find(const Tween& handle) {
  if (handle.serial_ == 0 || handle.slot_ >= slots_.size()) return nullptr;
  Slot& slot = slots_[handle.slot_];
  return (slot.serial == handle.serial_ && slot.state == SlotState::Live) ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::Find(const Tween& handle) const {
  return const_cast<TweenSystem*>(this)->Find(handle);
}

Tween TweenSystem::Create(std::unique_ptr<TweenDriver> driver, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    // Growing a deque at its end leaves references to its elements valid, so a callback may create
    // tweens while Advance still holds its Slot&.
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // Wipes the delay, loops, ease and flags left by the slot's previous tween.
  slot = Slot{};
  slot.index = index;
  slot.serial = nextSerial_++;
  slot.state = SlotState::Live;
  // A negative, NaN or infinite duration becomes 0, which keeps TotalDuration finite.
  slot.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  slot.driver = std::move(driver);
  active_.push_back(index);
  ++liveCount_;
  return Tween(index, slot.serial);
}

Tween TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<float>>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<Vec3>>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<Color>>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::FromTo(std::function<void(float)> setter, float start, float end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<float>>(std::move(setter), start, end), duration);
}

Tween TweenSystem::FromTo(std::function<void(Vec3)> setter, Vec3 start, Vec3 end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<Vec3>>(std::move(setter), start, end), duration);
}

Tween TweenSystem::FromTo(std::function<void(Color)> setter, Color start, Color end, float duration) {
  WarnIfNoSetter(setter);
  return Create(std::make_unique<ValueDriver<Color>>(std::move(setter), start, end), duration);
}

Tween TweenSystem::Progress(std::function<void(float)> apply, float duration) {
  return Create(std::make_unique<ProgressDriver>(std::move(apply)), duration);
}

Tween TweenSystem::Start(std::unique_ptr<TweenDriver> driver, float duration) {
  // Advance calls the driver without a null check, so a missing one is replaced by one that only
  // keeps time.
  if (!driver) driver = std::make_unique<ProgressDriver>(nullptr);
  return Create(std::move(driver), duration);
}

void TweenSystem::Update() {
  // A nested pass would add this frame's time to the slots twice and compact active_ under the
  // outer loop.
  if (dispatchDepth_ > 0) {
    Log::Warning("Tween update requested from inside a tween callback: ignored");
    return;
  }
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  {
    DispatchScope scope(*this);
    // Tweens created by callbacks during this pass wait for the next frame.
    const size_t count = active_.size();
    // Goes by index because Create may grow active_ during the pass, which would break iterators.
    // Nothing shrinks it meanwhile: Compact runs afterwards, and Clear only marks slots dead
    // during a dispatch.
    for (size_t i = 0; i < count; ++i) {
      Slot& slot = slots_[active_[i]];
      if (slot.state == SlotState::Live) Step(slot, slot.unscaled ? unscaled : scaled);
    }
  }
  Compact();
}

void TweenSystem::Step(Slot& slot, float dt) {
  // Checked before the paused and complete flags, so even an idle tween is dropped once its target
  // is gone. Its completion callback is not called.
  if (TargetGone(slot)) {
    MarkDead(slot);
    return;
  }
  if (!slot.playing || slot.complete) return;
  slot.time += dt;
  Advance(slot);
}

// The driver and the callbacks may all run code that kills this tween, so after each of them the
// slot is checked against the serial taken at the start before it is used again.
void TweenSystem::Advance(Slot& slot) {
  const double played = slot.time - slot.delay;
  // Nothing is read or written during the delay, so the getter sees the value as it is when the
  // delay ends.
  if (played < 0) return;
  const uint64_t serial = slot.serial;
  if (!slot.begun) {
    slot.begun = true;
    slot.driver->Begin(slot.relative);
    if (!Running(slot, serial)) return;
  }
  // Judged by total time, so a long frame still lands exactly on the final value: one loop of
  // duration 1 with 1.3 played would otherwise wrap round to 0.3.
  const bool finished = !Endless(slot) && played >= TotalDuration(slot);
  slot.driver->Apply(finished ? FinalProgress(slot) : ProgressAt(slot, played));
  if (!Running(slot, serial)) return;
  if (slot.onUpdate) {
    // The copy keeps the function alive if it replaces or clears onUpdate while it runs.
    const auto callback = slot.onUpdate;
    (*callback)();
    if (!Running(slot, serial)) return;
  }
  if (finished) FinishAndNotify(slot, slot.autoKill);
}

// With `kill` false the tween stays in its slot as complete, and Restart can run it again.
void TweenSystem::FinishAndNotify(Slot& slot, bool kill) {
  slot.complete = true;
  slot.playing = false;
  const auto callback = slot.onComplete;
  // Ended before the callback runs, so the callback may start a new tween on the same target
  // or kill by target without meeting this one.
  if (kill) MarkDead(slot);
  if (callback) (*callback)();
}

// With `complete` set, an unfinished tween jumps to its final value, even from within its delay;
// Begin then runs first so that the start and a relative end are known. This path does not call
// onUpdate, and it ends the tween even when auto-kill is off. A tween that is already complete is
// only marked dead, so its callback does not run twice.
void TweenSystem::Kill(Slot& slot, bool complete) {
  if (slot.state != SlotState::Live) return;
  if (complete && !slot.complete && !TargetGone(slot)) {
    // A kill may come from outside Update, so this scope is what keeps the driver and callback
    // from being released while they run.
    DispatchScope scope(*this);
    const uint64_t serial = slot.serial;
    if (!slot.begun) {
      slot.begun = true;
      slot.driver->Begin(slot.relative);
    }
    if (Running(slot, serial)) slot.driver->Apply(FinalProgress(slot));
    if (Running(slot, serial)) FinishAndNotify(slot, true);
    return;
  }
  MarkDead(slot);
}

// Time goes back to 0, so the delay is waited out again. begun is left as it was, so a start value
// already read is reused, not read afresh.
void TweenSystem::Restart(Slot& slot, bool play) {
  if (TargetGone(slot)) {
    MarkDead(slot);
    return;
  }
  slot.time = 0;
  slot.complete = false;
  slot.playing = play;
  // A getter tween that has not begun has no start yet, and applying 0 would write a default
  // value. Once the start is known, progress 0 gives exactly that, whatever the ease or a relative
  // end still to be added.
  if (slot.begun || slot.driver->KnowsStart()) {
    DispatchScope scope(*this);
    slot.driver->Apply(0);
  }
}

void TweenSystem::KillTarget(const void* key, bool complete) {
  if (!key) return;
  // Tweens that completion callbacks start during this call are new and stay.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& slot = slots_[active_[i]];
    if (slot.state == SlotState::Live && slot.target == key) Kill(slot, complete);
  }
}

void TweenSystem::PauseTarget(const void* key) {
  if (!key) return;
  // Only a flag changes and no user code runs, so active_ cannot grow under this loop as it can in
  // KillTarget.
  for (uint32_t index : active_) {
    Slot& slot = slots_[index];
    if (slot.state == SlotState::Live && slot.target == key) slot.playing = false;
  }
}

void TweenSystem::PlayTarget(const void* key) {
  if (!key) return;
  for (uint32_t index : active_) {
    Slot& slot = slots_[index];
    if (slot.state == SlotState::Live && slot.target == key) slot.playing = true;
  }
}

size_t TweenSystem::CountTarget(const void* key) const {
  if (!key) return 0;
  size_t count = 0;
  for (uint32_t index : active_) {
    const Slot& slot = slots_[index];
    // A tween whose object is gone may stay live until its next Step, so it is left out here.
    if (slot.state == SlotState::Live && slot.target == key && !TargetGone(slot)) ++count;
  }
  return count;
}

void TweenSystem::Clear() {
  // Callers up the stack still hold references to slots, so these are only marked dead and a later
  // Compact frees them. Completion callbacks do not run.
  if (dispatchDepth_ > 0) {
    for (uint32_t index : active_) MarkDead(slots_[index]);
    return;
  }
  // Move everything out first: destroying a callback may run code that asks the system again.
  std::deque<Slot> old;
  old.swap(slots_);
  active_.clear();
  free_.clear();
  pendingRelease_.clear();
  liveCount_ = 0;
}

// Zeroing the serial makes every handle to the tween stale at once. The index stays in active_
// until Compact, because a loop may be walking that list.
void TweenSystem::MarkDead(Slot& slot) {
  if (slot.state != SlotState::Live) return;
  slot.state = SlotState::Dead;
  slot.serial = 0;
  --liveCount_;
  if (dispatchDepth_ > 0) {
    pendingRelease_.push_back(slot.index);
  } else {
    Release(slot);
  }
}

// The callables die with these locals on return. A slot can come here twice, from its death and
// again from Compact; the second time there is nothing left to destroy.
void TweenSystem::Release(Slot& slot) {
  // The slot is settled before the callables die, since their destructors may run user code.
  auto driver = std::move(slot.driver);
  auto onComplete = std::move(slot.onComplete);
  auto onUpdate = std::move(slot.onUpdate);
  auto targetAlive = std::move(slot.targetAlive);
  slot.target = nullptr;
}

void TweenSystem::ReleasePending() {
  std::vector<uint32_t> pending;
  // Destroying callables may run code that kills more tweens or clears the system, so the list is
  // taken out first and each index is checked again before use.
  pending.swap(pendingRelease_);
  for (uint32_t index : pending)
    if (index < slots_.size() && slots_[index].state == SlotState::Dead) Release(slots_[index]);
}

// Live indexes move to the front in their old order, so tweens keep updating in the order they
// were created. active_ is settled before any Release, whose destructors may create tweens that
// append to it.
void TweenSystem::Compact() {
  std::vector<uint32_t> dead;
  size_t kept = 0;
  for (uint32_t index : active_) {
    if (slots_[index].state == SlotState::Live)
      active_[kept++] = index;
    else
      dead.push_back(index);
  }
  active_.resize(kept);
  for (uint32_t index : dead) {
    Release(slots_[index]);
    slots_[index].state = SlotState::Free;
    // Listed as free only after its release, so a tween created by a destructor cannot land in the
    // slot being emptied.
    free_.push_back(index);
  }
}

// The delay is not included. Negative loops count as one pass, so callers test Endless first.
double TweenSystem::TotalDuration(const Slot& slot) {
  return double(slot.duration) * (slot.loops < 0 ? 1 : slot.loops);
}

// With duration 2 and 3.5 played, loop is 1 and t is 0.75; a yoyo turns that into 0.25. The flip
// comes before the ease, so the way back retraces the way out.
float TweenSystem::ProgressAt(const Slot& slot, double played) {
  const double loop = std::floor(played / slot.duration);
  float t = float((played - loop * slot.duration) / slot.duration);
  if (slot.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) t = 1 - t;
  return Evaluate(slot.ease, t);
}

// A yoyo with an even number of loops ends where it began: 2 loops give progress 0, 3 give 1. An
// endless tween killed with `complete` counts as a single forward pass and ends at 1.
float TweenSystem::FinalProgress(const Slot& slot) {
  const int lastLoop = slot.loops > 0 ? slot.loops - 1 : 0;
  const bool backwards = slot.loopType == LoopType::Yoyo && lastLoop % 2 == 1;
  return Evaluate(slot.ease, backwards ? 0.0f : 1.0f);
}

}  // namespace eng
