#pragma once
// The list of event buses that EventBusUtility clears at once. Buses enter it themselves on
// their first subscription, and the game names its event types at start-up, so no bus that
// holds subscribers is ever missed by ClearAllBuses.
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Vantor::detail {

// Adds the bus of one event type (once; later calls for the same type change nothing).
void RegisterEventBus(std::type_index eventType, std::string_view eventName, void (*clear)());

// A readable name of a type ("LevelWon", "game::LevelWon"), from its mangled name.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace Vantor::detail
