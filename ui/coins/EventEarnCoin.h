#pragma once
// Announces every change of the coin balance as earned or spent, before the balance changes.
// Listeners are kept in an immutable list that Register and Unregister replace with
// compare-and-swap, so a listener may register or unregister others (or itself) while the
// event is raised: the raise goes on over the list as it stood when it began.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace nUI::nButtonCoin {

class EventEarnCoin {
 public:
  enum class EarnType { Earn = 0, Spent = 1 };
  using Listener = std::function<void(EarnType)>;
  using ListenerId = uint64_t;

  // Adds a listener; its id takes it back. An empty listener is not added (id 0).
  static ListenerId Register(Listener listener);
  // Removes a listener; unknown ids (and 0) are ignored.
  static void Unregister(ListenerId id);
  // Calls every listener in the order they registered; with none nothing happens. A listener
  // that throws is logged and the others are still called.
  static void Trigger(EarnType type);
  static size_t ListenerCount();
};

const char* ToString(EventEarnCoin::EarnType type);

}  // namespace nUI::nButtonCoin
