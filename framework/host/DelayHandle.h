#pragma once
// A delayed call: after `duration` seconds `onComplete` runs, once or (looped) again every period,
// with `onUpdate` told the elapsed seconds each frame. Measured in scaled game time, or in real
// time since start-up. It can be paused, resumed and cancelled, and it ends silently once the
// component that owns it is destroyed. The host (App) advances every live handle once per frame;
// App::Delay makes one.
//
// A zero-length delay completes on its first step, and its ratios read complete (1) and
// remaining (0) rather than dividing by zero.
#include <functional>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Vantor {

class DelayHandle {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(float elapsedSeconds)>;

  DelayHandle(float duration, Callback onComplete, UpdateCallback onUpdate = {}, bool isLooped = false,
              bool usesRealTime = false, const eng::Component* autoDestroyOwner = nullptr);

  float Duration() const { return duration_; }
  // A negative or non-finite length counts as zero.
  void SetDuration(float seconds);
  bool IsLooped() const { return isLooped_; }
  void SetLooped(bool looped) { isLooped_ = looped; }
  bool UsesRealTime() const { return usesRealTime_; }

  bool IsCompleted() const { return isCompleted_; }
  bool IsCancelled() const { return timeElapsedBeforeCancel_.has_value(); }
  bool IsPaused() const { return timeElapsedBeforePause_.has_value(); }
  bool IsOwnerDestroyed() const { return hasAutoDestroyOwner_ && autoDestroyOwner_.IsGone(); }
  bool IsDone() const { return IsCompleted() || IsCancelled() || IsOwnerDestroyed(); }

  // Each is ignored once the handle is done; Resume does not revive a done handle.
  void Cancel();
  void Pause();
  void Resume();

  float GetTimeElapsed() const;
  float GetTimeRemaining() const { return duration_ - GetTimeElapsed(); }
  float GetRatioComplete() const;
  float GetRatioRemaining() const;

  // One frame of the handle; the host calls it. A callback that throws is logged and counts as
  // having run, so a failing delay still completes instead of firing every frame.
  void Update();

 private:
  double WorldTime() const;
  bool PeriodOver(double now) const;

  float duration_;
  bool isLooped_;
  bool usesRealTime_;
  bool isCompleted_ = false;
  Callback onComplete_;
  UpdateCallback onUpdate_;
  double startTime_;
  double lastUpdateTime_;
  std::optional<float> timeElapsedBeforeCancel_;
  std::optional<float> timeElapsedBeforePause_;
  eng::Ref<const eng::Component> autoDestroyOwner_;
  bool hasAutoDestroyOwner_;
};

}  // namespace Vantor
