#pragma once
// The host component: it lives on the persistent "App" object for the whole process and carries
// the framework's per-frame callbacks, its pause, focus and quit callbacks, its delays and the
// routines started through App::StartRoutine. Reach it through App (App.h), not directly.
//
// Its frame step (Update), in order: the OnFrame callbacks, then the delays (the ones registered
// since the last step join at the end of the list, every live one is updated in list order, the
// done ones are dropped). The engine's main-thread queue is drained after every component's
// Update of the frame, so work handed over from other threads runs after both.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/host/AsyncProcessHandle.h"
#include "framework/host/CallbackList.h"
#include "framework/host/DelayHandle.h"

namespace Vantor {

enum class UpdateMode { Frame = 0, FixedStep = 1, LateFrame = 2 };
enum class TimeMode { Normal = 0, Unscaled = 1 };

class GlobalComponent final : public eng::Component {
 public:
  // A routine that reports a value: it writes the value it ends with into `result` (the last
  // value written counts).
  using ReportingRoutine = std::function<eng::Routine(std::any& result)>;

  CallbackList<> OnFrame;
  CallbackList<> OnFixedStep;
  CallbackList<> OnLateFrame;
  CallbackList<bool> OnGamePause;  // true when paused, false when resumed
  CallbackList<bool> OnGameFocus;  // true when focus is gained, false when lost
  CallbackList<> OnGameQuit;
  // Whether a failing routine's exception goes on to the engine's routine runner (which logs
  // it) after the handle reported it; taken by each routine when it starts.
  bool ThrowException = true;

  // Delays. A registered handle takes part from the next frame step on.
  void RegisterDelayHandle(std::shared_ptr<DelayHandle> delayHandle);
  size_t ActiveDelayCount() const { return timers_.size(); }
  size_t PendingDelayCount() const { return timersToAdd_.size(); }
  // Cancels every active delay and forgets both lists: the ones registered this frame and not yet
  // active are dropped without being cancelled.
  void CancelAllDelays();
  void PauseAllDelays();
  void ResumeAllDelays();

  // Routines with a handle. Ids are handed out 0, 1, 2, ... and never reused.
  AsyncProcessHandle StartReportedRoutine(ReportingRoutine routine);
  // Stops the routine and forgets its id; the handle is not completed. A finished or unknown id
  // does nothing.
  void StopReportedRoutine(const AsyncProcessHandle& handle);
  bool IsRoutineRunning(int id) const { return runningRoutines_.count(id) > 0; }
  size_t RunningRoutineCount() const { return runningRoutines_.size(); }
  int NextRoutineId() const { return currentRoutineId_; }

  void Update() override;
  void FixedUpdate() override { OnFixedStep.Raise(); }
  void LateUpdate() override { OnLateFrame.Raise(); }
  void OnApplicationPause(bool paused) override { OnGamePause.Raise(paused); }
  void OnApplicationFocus(bool focused) override { OnGameFocus.Raise(focused); }
  void OnApplicationQuit() override { OnGameQuit.Raise(); }

 private:
  void UpdateDelays();

  std::vector<std::shared_ptr<DelayHandle>> timers_;
  std::vector<std::shared_ptr<DelayHandle>> timersToAdd_;
  std::map<int, eng::RoutineHandle> runningRoutines_;
  int currentRoutineId_ = 0;
};

}  // namespace Vantor
