#pragma once
// The framework's waits for frame routines, on the engine's own waits:
//   co_await Vantor::Routine::WaitForFrames(3);   // resumes after exactly three frames
//   co_await Vantor::Routine::WaitFor(0.5f);      // scaled seconds
//   co_await Vantor::Routine::WaitForUnscaled(1); // real seconds
// A count or length of zero or less does not wait at all.
#include "engine/core/Routine.h"

namespace Vantor {

struct Routine {
  static eng::detail::WaitAwaiter WaitForFrames(int frameCount) { return eng::WaitFrames(frameCount); }
  static eng::detail::WaitAwaiter WaitFor(float seconds) { return NoWaitWhenEmpty(eng::WaitSeconds(seconds), seconds); }
  static eng::detail::WaitAwaiter WaitForUnscaled(float seconds) {
    return NoWaitWhenEmpty(eng::WaitRealSeconds(seconds), seconds);
  }

 private:
  static eng::detail::WaitAwaiter NoWaitWhenEmpty(eng::detail::WaitAwaiter wait, float seconds) {
    wait.ready = !(seconds > 0);
    return wait;
  }
};

}  // namespace Vantor
