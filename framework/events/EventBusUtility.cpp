/*
 * Keeps one process-wide list of event buses in three parallel vectors and clears each bus through
 * a plain function pointer. Registration appends to all three together, so an index means the same
 * bus in each. The two accessors return references to the live vectors, which a later registration
 * can grow.
 */
#include "framework/events/EventBusUtility.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Vantor {

namespace {

struct BusList {
  std::vector<std::type_index> eventTypes;
  std::vector<std::string> busNames;
  std::vector<void (*)()> clears;
};

BusList& Buses() {
  static BusList buses;
  return buses;
}

}  // namespace

void detail::RegisterEventBus(std::type_index eventType, std::string_view eventName, void (*clear)()) {
  BusList& buses = Buses();
  // The type is the identity here: a repeat returns before any push, which keeps the vectors
  // equally long.
  if (std::find(buses.eventTypes.begin(), buses.eventTypes.end(), eventType) != buses.eventTypes.end()) return;
  buses.eventTypes.push_back(eventType);
  buses.busNames.push_back("EventBus<" + std::string(eventName) + ">");
  buses.clears.push_back(clear);
}

std::string detail::ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

const std::vector<std::type_index>& EventBusUtility::EventTypes() { return Buses().eventTypes; }

const std::vector<std::string>& EventBusUtility::StaticEventBusesTypes() { return Buses().busNames; }

void EventBusUtility::ClearAllBuses() {
  // A copy: a clear drops bindings, whose owners could touch the list (a bus listing itself).
  const std::vector<void (*)()> clears = Buses().clears;
  for (void (*clear)() : clears) clear();
}

}  // namespace Vantor
