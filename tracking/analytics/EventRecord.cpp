/*
 * Builds the event to send from a record's property list.
 */
#include "tracking/analytics/EventRecord.h"

namespace Vantor::Tracking {

std::optional<platform::AnalyticsEvent> ToEvent(const RecordProperties& properties) {
  std::optional<platform::AnalyticsEvent> event;
  for (const auto& [name, value] : properties) {
    // Applies to the first property too: without a value there, the next usable one would name the
    // event.
    if (!value || *value == kNoneValue) continue;
    if (!event) {
      event.emplace();
      event->name = *value;  // the first collected value names the event
      continue;
    }
    event->parameters.emplace_back(name, *value);
  }
  return event;
}

}  // namespace Vantor::Tracking
