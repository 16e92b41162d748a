#pragma once
// Runs a callback of the framework's own lists (delays, loop runners) so that one that throws is
// logged and the frame goes on with the others, as the engine's signals do.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace Vantor::detail {

template <class Fn>
void RunGuarded(std::string_view what, Fn&& fn) noexcept {
  try {
    std::forward<Fn>(fn)();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string(what) + " failed: " + error.what());
  } catch (...) {
    eng::Log::Error(std::string(what) + " failed with an unknown exception");
  }
}

}  // namespace Vantor::detail
