#pragma once
// An event record seen as its properties in declaration order. The first property is the event
// name; a property without a value, or whose value is "NONE", is left out of the event.
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnalyticsService.h"

namespace Vantor::Tracking {

// The marker of an enumerated property that carries no value.
inline constexpr const char* kNoneValue = "NONE";

using RecordProperty = std::pair<std::string, std::optional<std::string>>;
using RecordProperties = std::vector<RecordProperty>;

// Any record type: it lists its properties in declaration order, the event name first.
template <class R>
concept EventRecord = requires(const R& record) {
  { record.Properties() } -> std::same_as<RecordProperties>;
};

// The name of an enumeration value numbered from NONE = 0, given the names after NONE in
// declaration order; "NONE" for NONE and for a value outside the list.
template <class E, size_t N>
const char* EnumName(E value, const char* const (&names)[N]) {
  const auto index = static_cast<size_t>(value);
  return index >= 1 && index <= N ? names[index - 1] : kNoneValue;
}

// The event a record stands for; nullopt when no property carries a value.
std::optional<platform::AnalyticsEvent> ToEvent(const RecordProperties& properties);


}  // namespace Vantor::Tracking
