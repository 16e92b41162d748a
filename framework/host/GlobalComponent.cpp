#include "framework/host/GlobalComponent.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace Vantor {
namespace {

// Runs the routine as a sub-routine and reports its end on the handle. The routine is made here,
// from a copy of `make`, so that whatever `make` captured lives as long as the routine does.
eng::Routine RunReported(GlobalComponent::ReportingRoutine make, AsyncProcessHandle handle, bool throwException,
                         std::function<void()> forget) {
  std::any result;
  std::exception_ptr failure;
  try {
    co_await make(result);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    handle.Complete(std::move(result));
    forget();
    co_return;
  }
  handle.Error(failure);
  forget();
  if (throwException) std::rethrow_exception(failure);  // the engine's runner logs it
  co_await eng::NextFrame();
}

}  // namespace

void GlobalComponent::Update() {
  OnFrame.Raise();
  UpdateDelays();
}

void GlobalComponent::RegisterDelayHandle(std::shared_ptr<DelayHandle> delayHandle) {
  if (delayHandle) timersToAdd_.push_back(std::move(delayHandle));
}

void GlobalComponent::UpdateDelays() {
  timers_.insert(timers_.end(), std::make_move_iterator(timersToAdd_.begin()),
                 std::make_move_iterator(timersToAdd_.end()));
  timersToAdd_.clear();
  // By index with a held copy: a callback may register delays (they wait in the to-add list) or
  // cancel them all, which empties this list under the loop.
  for (size_t i = 0; i < timers_.size(); ++i) {
    const std::shared_ptr<DelayHandle> handle = timers_[i];
    handle->Update();
  }
  std::erase_if(timers_, [](const std::shared_ptr<DelayHandle>& handle) { return handle->IsDone(); });
}

void GlobalComponent::CancelAllDelays() {
  auto active = std::move(timers_);
  timers_ = {};
  timersToAdd_ = {};
  for (auto& handle : active) handle->Cancel();
}

void GlobalComponent::PauseAllDelays() {
  for (auto& handle : timers_) handle->Pause();
}

void GlobalComponent::ResumeAllDelays() {
  for (auto& handle : timers_) handle->Resume();
}

AsyncProcessHandle GlobalComponent::StartReportedRoutine(ReportingRoutine routine) {
  if (!routine) {
    eng::Log::Error("StartRoutine: the argument \"routine\" is null");
    AsyncProcessHandle refused;
    refused.Error(std::make_exception_ptr(std::invalid_argument("routine")));
    return refused;
  }
  const int id = currentRoutineId_++;
  AsyncProcessHandle handle(id);
  eng::Ref<GlobalComponent> self(this);
  auto forget = [self, id] {
    if (auto* host = self.Get()) host->runningRoutines_.erase(id);
  };
  eng::RoutineHandle running = StartRoutine(RunReported(std::move(routine), handle, ThrowException, forget));
  if (handle.IsTerminated()) return handle;  // ended before its first wait: already forgotten
  if (!running.IsRunning()) {
    // The engine refused it (the host is not active): the handle still ends.
    handle.Error(std::make_exception_ptr(std::logic_error("the host is not active")));
    return handle;
  }
  runningRoutines_[id] = std::move(running);
  return handle;
}

void GlobalComponent::StopReportedRoutine(const AsyncProcessHandle& handle) {
  auto found = runningRoutines_.find(handle.Id());
  if (found == runningRoutines_.end()) return;
  eng::RoutineHandle running = std::move(found->second);
  runningRoutines_.erase(found);
  running.Stop();
}

}  // namespace Vantor
