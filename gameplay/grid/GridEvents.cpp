#include "gameplay/grid/GridEvents.h"

#include "engine/core/Log.h"

namespace nEvent {

// The signals are never freed: components unregister from their OnDestroy, which may run during
// static teardown.
eng::Signal<>& EventAnimateGridDone::Handlers() {
  static eng::Signal<>& signal = *new eng::Signal<>;
  return signal;
}

eng::Signal<>& EventAnimateTubeSizeDone::Handlers() {
  static eng::Signal<>& signal = *new eng::Signal<>;
  return signal;
}

void EventAnimateTubeSizeDone::Trigger() {
  eng::Log::Info("Trigger Animate Tube Size Done");
  Handlers().Raise();
}

}  // namespace nEvent
