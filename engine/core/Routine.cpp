/*
 * Runs coroutines as frame routines. Start wraps a routine in a task and runs it at once to its
 * first suspension; a wait is stored in the task, and Tick polls it and resumes the routine when
 * it is due. Nested routines share one task, whose current handle marks the innermost one. Handles
 * share a small state record with the task, so they can still be asked after the frames are
 * destroyed. Components start and stop their routines through the same scheduler.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  // A frame has one owner: the old one is destroyed and the source emptied, so no frame is
  // destroyed twice. Finish and Clear rely on this when they assign an empty Routine.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  // A finished child hands control straight to its parent within the same frame. current moves
  // back first, so that the parent's next wait resumes the parent. A root has no continuation, and
  // the no-op handle returns control to Resume.
  if (promise.continuation) {
    if (promise.task) promise.task->current = promise.continuation;
    return promise.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::SubAwaiter::await_suspend(Handle parent) noexcept {
  auto& childPromise = child.promise();
  // If a root awaits A and A awaits B, current goes root, A, B and back again as each one ends.
  // Passing the task down lets a wait inside B park the whole chain.
  childPromise.continuation = parent;
  childPromise.task = parent.promise().task;
  if (childPromise.task) childPromise.task->current = child;
  return child;
}

void Routine::SubAwaiter::await_resume() {
  // The child's failure is thrown again inside the parent, which can catch it at its co_await.
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void RoutineHandle::Stop() {
  if (IsRunning()) Engine::Get().Routines().Stop(*this);
}

// ---------------------------------------------------------------- waits

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  if (auto* task = h.promise().task) task->wait = std::move(wait);
}

namespace {

detail::WaitAwaiter MakeWait(detail::Wait::Kind kind, long frames, double until = 0,
                             std::function<bool()> condition = {}) {
  detail::WaitAwaiter awaiter;
  awaiter.wait.kind = kind;
  // This is the earliest frame for resuming, whatever the kind: a one-frame wait made in frame 10
  // cannot end before frame 11.
  awaiter.wait.resumeFrame = Time::FrameCount() + frames;
  awaiter.wait.until = until;
  awaiter.wait.condition = std::move(condition);
  return awaiter;
}

}  // namespace

detail::WaitAwaiter NextFrame() { return MakeWait(detail::Wait::Kind::Frames, 1); }

detail::WaitAwaiter WaitFrames(int frames) {
  auto awaiter = MakeWait(detail::Wait::Kind::Frames, frames);
  // A count of zero or less marks the awaiter as ready from the start.
  awaiter.ready = frames <= 0;
  return awaiter;
}

detail::WaitAwaiter WaitSeconds(float seconds) {
  // Both limits must be met. Made at time 2.0 in frame 100, a wait of 0.5 needs time 2.5 and frame
  // 101, so even a zero wait that suspends lasts until the next frame.
  return MakeWait(detail::Wait::Kind::ScaledTime, 1, Time::TimeSinceStart() + seconds);
}

detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return MakeWait(detail::Wait::Kind::RealTime, 1, Time::UnscaledTime() + seconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return MakeWait(detail::Wait::Kind::Condition, 1, 0, std::move(condition));
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

detail::WaitAwaiter Wait(RoutineHandle handle) {
  return WaitUntil([h = std::move(handle)] { return h.IsDone(); });
}

detail::WaitAwaiter Wait(std::shared_ptr<AsyncOperation> operation) {
  // A null operation counts as done; the captured pointer keeps a real one alive while it is
  // awaited.
  return WaitUntil([op = std::move(operation)] { return !op || op->IsDone(); });
}

// ---------------------------------------------------------------- scheduler

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner, const Trackable* ownerLife) {
  auto state = std::make_shared<RoutineState>();
  state->id = nextId_++;
  if (!routine.IsValid()) {
    state->done = true;
    return RoutineHandle(state);
  }
  auto task = std::make_unique<detail::RoutineTask>();
  task->root = std::move(routine);
  // This must be set before the first resume, because waits and nested routines reach the task
  // through the promise.
  task->root.handle_.promise().task = task.get();
  task->current = task->root.handle_;
  task->owner = owner;
  if (ownerLife) task->ownerRef = Ref<Trackable>(const_cast<Trackable*>(ownerLife));
  task->state = state;
  // The task lives on the heap, so this reference survives a reallocation of tasks_ when the
  // routine starts others while it runs.
  detail::RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
  // While this flag is set, Stop only marks the routine, since destroying a coroutine that is
  // executing is undefined. The mark is acted on after resume returns.
  task.running = true;
  // The old wait is cleared before resuming, because the routine stores its next one during the
  // call.
  task.wait = {};
  task.current.resume();
  task.running = false;
  if (task.state->stopped || task.root.handle_.done()) Finish(task);
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
  if (task.finished) return;
  task.finished = true;
  ++finishedCount_;
  // The exception lives in the root's frame, so it has to be read before the frame is destroyed
  // below. A stopped routine reports none.
  if (!task.state->stopped && task.root.handle_ && task.root.handle_.done()) {
    if (auto ex = task.root.handle_.promise().exception) {
      task.state->failed = true;
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        task.state->error = e.what();
      } catch (...) {
        task.state->error = "unknown exception";
      }
      Log::Error("Routine " + std::to_string(task.state->id) + " failed: " + task.state->error);
    }
  }
  task.state->done = true;
  task.root = Routine{};  // destroys the coroutine frames of the whole chain
  task.wait = {};
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  for (auto& task : tasks_) {
    if (task->finished || task->state != handle.State()) continue;
    task->state->stopped = true;
    if (!task->running) Finish(*task);  // a running routine ends when it next suspends
    return;
  }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  // Routines without an owner store null, so a null argument would otherwise stop all of them.
  if (!owner) return;
  for (auto& task : tasks_) {
    if (task->finished || task->owner != owner) continue;
    task->state->stopped = true;
    if (!task->running) Finish(*task);
  }
}

bool RoutineScheduler::IsReady(detail::RoutineTask& task) {
  const detail::Wait& wait = task.wait;
  if (Time::FrameCount() < wait.resumeFrame) return false;
  constexpr double kEpsilon = 1e-6;
  switch (wait.kind) {
    case detail::Wait::Kind::None:
    case detail::Wait::Kind::Frames: return true;
    // The margin absorbs rounding: with a target of 2.5, a clock at 2.4999995 already counts as
    // there.
    case detail::Wait::Kind::ScaledTime: return Time::TimeSinceStart() + kEpsilon >= wait.until;
    case detail::Wait::Kind::RealTime: return Time::UnscaledTime() + kEpsilon >= wait.until;
    // An empty condition counts as met, since calling an empty std::function throws.
    case detail::Wait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

void RoutineScheduler::Tick() {
  const size_t count = tasks_.size();  // routines started during the pass wait for the next frame
  // Indexing is needed because a resumed routine may add to tasks_, which would invalidate
  // iterators.
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineTask& task = *tasks_[i];
    if (task.finished) continue;
    if (task.owner && !task.ownerRef) {  // owner gone without stopping us
      task.state->stopped = true;
      Finish(task);
      continue;
    }
    bool ready = false;
    try {
      ready = IsReady(task);
    } catch (const std::exception& e) {
      Log::Error("Routine " + std::to_string(task.state->id) + " wait condition failed: " + e.what());
      task.state->failed = true;
      // The error is recorded here because Finish takes one only from a root that has run to its
      // end. The other routines still get their turn.
      task.state->error = e.what();
      Finish(task);
      continue;
    }
    if (ready) Resume(task);
  }
  // Finished tasks stay listed until they exceed both 32 and half the list: 40 of 100 stay, 51 of
  // 100 are erased. Doing this after the loop keeps its indexes valid.
  if (finishedCount_ > 32 && finishedCount_ * 2 > tasks_.size()) {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->finished; }), tasks_.end());
    finishedCount_ = 0;
  }
}

void RoutineScheduler::Clear() {
  // Emptying the member first means that a destructor in a frame that calls Stop does not walk the
  // list being torn down. Call this only while no routine is executing, since the running flag is
  // not consulted.
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& task : tasks) {
    if (task->finished) continue;
    task->state->stopped = true;
    task->state->done = true;
    task->root = Routine{};
  }
  finishedCount_ = 0;
}

size_t RoutineScheduler::RunningCount() const {
  return size_t(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished; }));
}

// ---------------------------------------------------------------- component side

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!receiving_) {
    Log::Warning("StartRoutine refused: " + Name() + " is not active");
    return RoutineHandle(std::make_shared<RoutineState>(RoutineState{0, true, true, false, {}}));
  }
  // The component is passed twice: as the identity StopOwnedBy compares, and as the life that Tick
  // checks before resuming.
  return Engine::Get().Routines().Start(std::move(routine), this, this);
}

void Component::StopRoutine(RoutineHandle& handle) { Engine::Get().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Get().Routines().StopOwnedBy(this); }

}  // namespace eng
