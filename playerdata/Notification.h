#pragma once
// A parameterless multicast notification: subscribers are called in subscription order.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lib::tarn::PersistentDataObject {

class Notification {
 public:
  using Handle = uint64_t;

  // Adds a subscriber; keep the handle to remove it again. An empty callback is not added (0).
  Handle Subscribe(std::function<void()> callback);
  void Unsubscribe(Handle handle);
  void Clear() { subscribers_.clear(); }
  bool HasSubscribers() const { return !subscribers_.empty(); }
  size_t Count() const { return subscribers_.size(); }

  // Calls every subscriber. Subscribing or unsubscribing inside a callback is safe: a callback
  // removed during the call is not called any more, one added waits for the next call. A
  // subscriber that throws is logged and the others are still called.
  void Invoke() const;

 private:
  bool IsSubscribed(Handle handle) const;

  std::vector<std::pair<Handle, std::function<void()>>> subscribers_;
  // One counter for every notification of the process: a handle kept from a holder that was
  // since renewed can never name someone else's subscription.
  static inline Handle nextHandle_ = 1;
};

}  // namespace lib::tarn::PersistentDataObject
