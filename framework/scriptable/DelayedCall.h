#pragma once
// The one delay the listeners of inactive objects use for their delayed responses: the action
// runs on the main thread after `seconds` of real time. By default it is a frame routine of the
// engine (so it also works in the single-threaded web build); the host's delay can take its
// place with SetDelayRunner, and tests can put their own.
#include <functional>

namespace Vantor::Scriptable {

using DelayRunner = std::function<void(float seconds, std::function<void()> action)>;

void RunAfterRealDelay(float seconds, std::function<void()> action);
// Replaces the delay; an empty runner puts the engine's routine back.
void SetDelayRunner(DelayRunner runner);

}  // namespace Vantor::Scriptable
