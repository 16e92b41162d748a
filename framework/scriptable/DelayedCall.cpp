/*
 * Passes delayed actions to one replaceable runner, which starts out as an engine routine waiting
 * in real time.
 */
#include "framework/scriptable/DelayedCall.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace Vantor::Scriptable {

namespace {

eng::Routine WaitThenRun(float seconds, std::function<void()> action) {
  co_await eng::WaitRealSeconds(seconds);
  action();
}

void RunWithEngineRoutine(float seconds, std::function<void()> action) {
  (void)eng::Engine::Get().Routines().Start(WaitThenRun(seconds, std::move(action)));
}

DelayRunner& Runner() {
  // Built on first use, so it is ready however early a caller arrives.
  static DelayRunner runner = RunWithEngineRoutine;
  return runner;
}

}  // namespace

void RunAfterRealDelay(float seconds, std::function<void()> action) {
  // An empty action is dropped now; calling it after the wait would throw.
  if (action) Runner()(seconds, std::move(action));
}

void SetDelayRunner(DelayRunner runner) { Runner() = runner ? std::move(runner) : DelayRunner(RunWithEngineRoutine); }

}  // namespace Vantor::Scriptable
