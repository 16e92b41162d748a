/*
 * Keeps callbacks under numeric handles and calls them in the order they subscribed.
 */
#include "playerdata/Notification.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace lib::tarn::PersistentDataObject {

Notification::Handle Notification::Subscribe(std::function<void()> callback) {
  // An empty callback is not stored, so there is nothing to unsubscribe for the 0 returned.
  if (!callback) return 0;
  const Handle handle = nextHandle_++;
  subscribers_.emplace_back(handle, std::move(callback));
  return handle;
}

void Notification::Unsubscribe(Handle handle) {
  std::erase_if(subscribers_, [handle](const auto& entry) { return entry.first == handle; });
}

bool Notification::IsSubscribed(Handle handle) const {
  return std::any_of(subscribers_.begin(), subscribers_.end(), [handle](const auto& e) { return e.first == handle; });
}

void Notification::Invoke() const {
  const auto snapshot = subscribers_;  // callbacks may change the list
  for (const auto& [handle, callback] : snapshot) {
    // Skips a subscriber that an earlier callback has just removed; one added during this pass
    // waits for the next Invoke.
    if (!IsSubscribed(handle)) continue;
    // Caught per callback, so one failure does not keep the rest from being called.
    try {
      callback();
    } catch (const std::exception& error) {
      eng::Log::Error(std::string("A value-change subscriber failed: ") + error.what());
    } catch (...) {
      eng::Log::Error("A value-change subscriber failed with an unknown exception");
    }
  }
}

}  // namespace lib::tarn::PersistentDataObject
