#include "framework/host/DelayHandle.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "framework/host/Guarded.h"

namespace Vantor {
namespace {

// The same slack the engine's timed waits allow, so a delay and a routine wait of one length
// end in the same frame.
constexpr double kTimeEpsilon = 1e-6;

float ValidLength(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

}  // namespace

DelayHandle::DelayHandle(float duration, Callback onComplete, UpdateCallback onUpdate, bool isLooped,
                         bool usesRealTime, const eng::Component* autoDestroyOwner)
    : duration_(ValidLength(duration)),
      isLooped_(isLooped),
      usesRealTime_(usesRealTime),
      onComplete_(std::move(onComplete)),
      onUpdate_(std::move(onUpdate)),
      startTime_(WorldTime()),
      lastUpdateTime_(startTime_),
      autoDestroyOwner_(autoDestroyOwner),
      hasAutoDestroyOwner_(autoDestroyOwner != nullptr) {}

void DelayHandle::SetDuration(float seconds) { duration_ = ValidLength(seconds); }

double DelayHandle::WorldTime() const {
  return usesRealTime_ ? eng::Time::UnscaledTime() : eng::Time::TimeSinceStart();
}

bool DelayHandle::PeriodOver(double now) const { return now + kTimeEpsilon >= startTime_ + duration_; }

void DelayHandle::Cancel() {
  if (IsDone()) return;
  timeElapsedBeforeCancel_ = GetTimeElapsed();
  timeElapsedBeforePause_.reset();
}

void DelayHandle::Pause() {
  if (IsPaused() || IsDone()) return;
  timeElapsedBeforePause_ = GetTimeElapsed();
}

void DelayHandle::Resume() {
  if (!IsPaused() || IsDone()) return;
  timeElapsedBeforePause_.reset();
}

float DelayHandle::GetTimeElapsed() const {
  // The end of the period comes before the frozen values: a cancelled delay reads its full
  // length once the moment it would have fired has passed.
  if (isCompleted_ || PeriodOver(WorldTime())) return duration_;
  if (timeElapsedBeforeCancel_) return *timeElapsedBeforeCancel_;
  if (timeElapsedBeforePause_) return *timeElapsedBeforePause_;
  return float(WorldTime() - startTime_);
}

float DelayHandle::GetRatioComplete() const { return duration_ > 0 ? GetTimeElapsed() / duration_ : 1.0f; }

float DelayHandle::GetRatioRemaining() const {
  return duration_ > 0 ? (duration_ - GetTimeElapsed()) / duration_ : 0.0f;
}

void DelayHandle::Update() {
  if (IsDone()) return;
  const double now = WorldTime();
  if (IsPaused()) {
    // The period slides along with the pause, so it resumes where it stopped.
    startTime_ += now - lastUpdateTime_;
    lastUpdateTime_ = now;
    return;
  }
  lastUpdateTime_ = now;
  if (onUpdate_) {
    detail::RunGuarded("A delay's update callback", [&] { onUpdate_(GetTimeElapsed()); });
    if (IsDone()) return;  // cancelled from its own update
  }
  if (!PeriodOver(now)) return;
  if (onComplete_) detail::RunGuarded("A delay's completion callback", onComplete_);
  if (isLooped_)
    startTime_ = now;  // the next period counts from this frame, not from the planned moment
  else
    isCompleted_ = true;
}

}  // namespace Vantor
