#pragma once
// The two board-layout signals. Each is a static, parameterless event: handlers are added with
// Register (which answers a handle) and removed with Unregister(handle); Trigger calls them in
// the order they were added.
//   EventAnimateGridDone     - a layout slide of the player board has ended
//   EventAnimateTubeSizeDone - the capture grid has been laid out
#include <cstddef>
#include <functional>

#include "engine/core/Signal.h"

namespace nEvent {

class EventAnimateGridDone {
 public:
  static eng::SignalHandle Register(std::function<void()> handler) { return Handlers().Subscribe(std::move(handler)); }
  static void Unregister(eng::SignalHandle handle) { Handlers().Unsubscribe(handle); }
  static void Trigger() { Handlers().Raise(); }
  static size_t HandlerCount() { return Handlers().Count(); }

 private:
  static eng::Signal<>& Handlers();
};

class EventAnimateTubeSizeDone {
 public:
  static eng::SignalHandle Register(std::function<void()> handler) { return Handlers().Subscribe(std::move(handler)); }
  static void Unregister(eng::SignalHandle handle) { Handlers().Unsubscribe(handle); }
  // Writes "Trigger Animate Tube Size Done" to the debug log, then calls the handlers.
  static void Trigger();
  static size_t HandlerCount() { return Handlers().Count(); }

 private:
  static eng::Signal<>& Handlers();
};

}  // namespace nEvent
