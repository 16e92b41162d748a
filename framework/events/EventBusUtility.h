#pragma once
// Every event bus of the game, so that all of them can be cleared at once (a process reset).
// The game names its event types at start-up:
//
//   Vantor::EventBusUtility::Register<LevelWon, CoinsChanged, SkinApplied>();
//
// A bus also joins the list by itself the first time something subscribes to it, so one the
// start-up list forgot is still cleared.
#include <string>
#include <typeindex>
#include <vector>

#include "framework/events/EventBus.h"

namespace Vantor {

class EventBusUtility {
 public:
  EventBusUtility() = delete;

  template <EventType... T>
  static void Register() {
    (EventBus<T>::EnsureListed(), ...);
  }

  // The event types listed, in the order they joined.
  static const std::vector<std::type_index>& EventTypes();
  // The names of their buses ("EventBus<LevelWon>"), same order and length.
  static const std::vector<std::string>& StaticEventBusesTypes();

  // Clears every listed bus: no binding and no one-shot callback is left, and the bindings it
  // drops can register again.
  static void ClearAllBuses();
};

}  // namespace Vantor
