#pragma once
// Frame routines: C++20 coroutines run by the frame loop, once per frame after the per-frame
// updates. A routine runs at once up to its first wait, then resumes when its wait is over:
//
//   eng::Routine Blink(Sprite& s) {
//     for (;;) { s.Toggle(); co_await eng::WaitSeconds(0.2f); }
//   }
//   component.StartRoutine(Blink(sprite));
//
// Waits: NextFrame(), WaitFrames(n), WaitSeconds(s) (scaled: frozen at time scale 0),
// WaitRealSeconds(s), WaitUntil(pred) and WaitWhile(pred) (polled once per frame), a
// RoutineHandle, an AsyncOperation, or another Routine (`co_await Child();` runs it as a
// sub-routine). All waits resume at the earliest in the next frame. A routine owned by a
// component stops when the component becomes inactive or is destroyed. A routine that throws
// is logged and ends; the others go on.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/core/StdCompat.h"

namespace eng {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineTask;
}

struct RoutineState {
  int id = 0;
  bool done = false;     // ended normally, failed or stopped
  bool stopped = false;  // stopped from outside (owner inactive, StopRoutine)
  bool failed = false;   // ended by an exception
  std::string error;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return !state_ || state_->done; }
  bool IsRunning() const { return state_ && !state_->done; }
  bool Failed() const { return state_ && state_->failed; }
  int Id() const { return state_ ? state_->id : -1; }
  void Stop();
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::exception_ptr exception;
    std::coroutine_handle<promise_type> continuation;  // the routine waiting on this one
    detail::RoutineTask* task = nullptr;              // the running chain this belongs to

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsValid() const { return bool(handle_); }

  // `co_await child` runs the child as a sub-routine of the awaiting routine.
  struct SubAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };
  SubAwaiter operator co_await() && noexcept { return SubAwaiter{handle_}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

namespace detail {

struct Wait {
  enum class Kind { None, Frames, ScaledTime, RealTime, Condition };
  Kind kind = Kind::None;
  long resumeFrame = 0;  // earliest frame to resume in
  double until = 0;      // for the time waits
  std::function<bool()> condition;
};

struct RoutineTask {
  Routine root;
  std::coroutine_handle<> current;  // innermost routine of the chain, the one to resume
  Wait wait;
  const Component* owner = nullptr;  // null for routines not owned by a component
  Ref<Trackable> ownerRef;
  std::shared_ptr<RoutineState> state;
  bool running = false;
  bool finished = false;
};

// Base of the awaitable waits: stores the wait on the routine's task.
struct WaitAwaiter {
  Wait wait;
  bool ready = false;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitFrames(int frames);
detail::WaitAwaiter WaitSeconds(float seconds);
detail::WaitAwaiter WaitRealSeconds(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
detail::WaitAwaiter Wait(RoutineHandle handle);
detail::WaitAwaiter Wait(std::shared_ptr<AsyncOperation> operation);

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler() { Clear(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. `owner` may be null.
  RoutineHandle Start(Routine routine, const Component* owner = nullptr, const Trackable* ownerLife = nullptr);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(const Component* owner);
  // Resumes every routine whose wait is over. Called once per frame by the frame loop.
  void Tick();
  void Clear();
  size_t RunningCount() const;

 private:
  void Resume(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  static bool IsReady(detail::RoutineTask& task);

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  int nextId_ = 1;
  size_t finishedCount_ = 0;
};

}  // namespace eng
