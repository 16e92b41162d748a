#pragma once
// Hands work from any thread to the main thread. Service completions (web replies, timers of
// other threads) Post their continuation; the frame loop calls Drain once per frame.
#include <cstddef>
#include <functional>

namespace eng {

class MainThread {
 public:
  // Queues `action` for the main thread. Callable from any thread; an empty action is ignored.
  static void Post(std::function<void()> action);

  // Runs, in posting order, every action queued before the call; actions they post wait for the
  // next Drain. An action that throws is logged and the others still run. Returns how many ran.
  static size_t Drain();

  static size_t Pending();
  // Drops every queued action without running it (process end, tests).
  static void Clear();
};

}  // namespace eng
