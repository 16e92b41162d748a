/*
 * Ends a routine's handle with a result or an exception and lets others wait for that end. The
 * first Complete or Error wins, and it stores its outcome before notifying anyone, so listeners
 * see the final state.
 */
#include "framework/host/AsyncProcessHandle.h"

#include <utility>

namespace Vantor {

std::string ExceptionMessage(const std::exception_ptr& exception) {
  if (!exception) return {};
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

AsyncProcessHandle::AsyncProcessHandle(int id) : state_(std::make_shared<State>()) { state_->id = id; }

std::string AsyncProcessHandle::ErrorMessage() const { return ExceptionMessage(state_->exception); }

eng::detail::WaitAwaiter AsyncProcessHandle::operator co_await() const {
  // Captures the shared state rather than this, so the wait may outlive the handle.
  return eng::WaitUntil([state = state_] { return state->terminated; });
}

void AsyncProcessHandle::Complete(std::any result) {
  if (state_->terminated) return;
  state_->result = std::move(result);
  state_->terminated = true;
  state_->onTerminate.Raise();
  state_->task->Complete();
}

void AsyncProcessHandle::Error(std::exception_ptr exception) {
  if (state_->terminated) return;
  // A null exception still ends the handle, but HasError then stays false.
  state_->exception = std::move(exception);
  state_->terminated = true;
  state_->onTerminate.Raise();
  state_->task->Fail(ErrorMessage());
}

}  // namespace Vantor
