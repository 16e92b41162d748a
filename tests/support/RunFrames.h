#pragma once
// Runs the engine's frames against the real clock, for tests of answers that arrive after real
// time (web requests, latencies of the services' stand-ins).
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"

namespace test {

// Runs frames (1/60 s of game time each, a little real time between) until `done` holds;
// false when `limit` of real time ran out first.
inline bool RunFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    eng::FrameRunner::Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace test
