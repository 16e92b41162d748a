#pragma once
// The handle of a routine started through App::StartRoutine: it reports when the routine ended,
// the value it ended with, or the exception that ended it. Copies share one state. A frame
// routine can wait on it (`co_await handle;`); it resumes at the first per-frame check after
// the routine ended.
#include <any>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace Vantor {

// The completing side of a handle, used by the routine runner.
class IAsyncProcessHandleSetter {
 public:
  virtual ~IAsyncProcessHandleSetter() = default;
  // Each ends the handle once: a second call (of either) is ignored.
  virtual void Complete(std::any result) = 0;
  virtual void Error(std::exception_ptr exception) = 0;
};

class AsyncProcessHandle final : public IAsyncProcessHandleSetter {
 public:
  // A handle of no routine (id -1), as answered when no routine could be started.
  AsyncProcessHandle() : AsyncProcessHandle(-1) {}
  explicit AsyncProcessHandle(int id);

  int Id() const { return state_->id; }
  // The value the routine ended with; empty when it set none, failed or is still running.
  const std::any& Result() const { return state_->result; }
  bool IsTerminated() const { return state_->terminated; }
  const std::exception_ptr& Exception() const { return state_->exception; }
  bool HasError() const { return state_->exception != nullptr; }
  // The exception's message (empty without one).
  std::string ErrorMessage() const;
  // Completed when the routine ends, or failed with the exception's message.
  const std::shared_ptr<eng::AsyncOperation>& Task() const { return state_->task; }
  // Raised once, when the routine ends normally or with an error.
  eng::Signal<>& OnTerminate() const { return state_->onTerminate; }
  bool KeepWaiting() const { return !IsTerminated(); }

  eng::detail::WaitAwaiter operator co_await() const;

  // In this order: the result, terminated, OnTerminate, then the task.
  void Complete(std::any result) override;
  // In this order: the exception, terminated, OnTerminate, then the task fails.
  void Error(std::exception_ptr exception) override;

 private:
  struct State {
    int id = -1;
    std::any result;
    bool terminated = false;
    std::exception_ptr exception;
    std::shared_ptr<eng::AsyncOperation> task = std::make_shared<eng::AsyncOperation>();
    eng::Signal<> onTerminate;
  };
  std::shared_ptr<State> state_;
};

// The message of an exception (what() of a std::exception, a fixed text otherwise).
std::string ExceptionMessage(const std::exception_ptr& exception);

}  // namespace Vantor
