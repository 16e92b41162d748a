#pragma once
// The channel for short text messages ("ADS not available!"): whoever has something to tell
// the player triggers it, and every registered listener receives the text. Nothing happens
// when no one listens. The listener list is replaced as a whole with compare-and-swap, so
// registering and removing are safe from any thread and a trigger always walks a complete
// list (a listener removed during a trigger may still get that one text).
//
// It knows nothing of screens: the ad bridge below the screens raises it, and a view among the
// screens shows it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nUI::nNotification {

class EventNotification {
 public:
  using Listener = std::function<void(const std::string& text)>;
  using ListenerId = int;

  static constexpr const char* kAdsNotAvailable = "ADS not available!";
  static constexpr const char* kCoinNotEnough = "You don't have enough coin!";

  // Adds a listener; answers the id that removes it (0, and nothing added, for an empty one).
  static ListenerId Register(Listener listener);
  static void Unregister(ListenerId id);
  static void Trigger(const std::string& text);
  static void TriggerAdsNotAvailable() { Trigger(kAdsNotAvailable); }
  static void TriggerCoinNotEnough() { Trigger(kCoinNotEnough); }

  static size_t ListenerCount();

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<const Listener> listener;
  };
  using List = std::vector<Entry>;

  // Replaces the list by `change` of a copy, retrying when another thread replaced it first.
  template <class Change>
  static void Update(Change change);

  static std::shared_ptr<const List> list_;
};

}  // namespace nUI::nNotification
