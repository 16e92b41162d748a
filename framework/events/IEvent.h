#pragma once
// The marker of the game's event types. An event is a small value type deriving from IEvent:
//
//   struct LevelWon : Vantor::IEvent { int level = 0; };
//
// Each such type has one bus, EventBus<LevelWon>, holding its subscribers.
#include <concepts>
#include <type_traits>

namespace Vantor {

struct IEvent {};

// A type the bus carries: derives from IEvent, can be default-constructed (a raise without a
// value sends the default) and copied (the awaiters keep the value they received).
template <class T>
concept EventType = std::derived_from<T, IEvent> && !std::same_as<T, IEvent> &&
                    std::default_initializable<T> && std::copy_constructible<T>;

}  // namespace Vantor
