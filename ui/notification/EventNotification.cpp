/*
 * Keeps the listeners in an immutable shared list: changes publish a new copy, while a trigger
 * walks the one it loaded.
 */
#include "ui/notification/EventNotification.h"

#include <algorithm>
#include <atomic>

namespace nUI::nNotification {

std::shared_ptr<const EventNotification::List> EventNotification::list_ = std::make_shared<const List>();

namespace {
std::atomic<EventNotification::ListenerId> nextId{0};
}

template <class Change>
void EventNotification::Update(Change change) {
  auto seen = std::atomic_load(&list_);
  for (;;) {
    auto changed = std::make_shared<List>(*seen);
    change(*changed);
    std::shared_ptr<const List> replacement = std::move(changed);
    // A failed exchange loads the current list into seen, so the next round copies the newer one.
    // The change may therefore run several times and must not use up what it captures.
    if (std::atomic_compare_exchange_weak(&list_, &seen, replacement)) return;
  }
}

EventNotification::ListenerId EventNotification::Register(Listener listener) {
  if (!listener) return 0;
  // Counting starts at 1, which leaves 0 to mean no listener.
  const ListenerId id = ++nextId;
  auto shared = std::make_shared<const Listener>(std::move(listener));
  Update([&](List& list) { list.push_back({id, shared}); });
  return id;
}

void EventNotification::Unregister(ListenerId id) {
  if (id == 0) return;
  Update([id](List& list) { std::erase_if(list, [id](const Entry& entry) { return entry.id == id; }); });
}

void EventNotification::Trigger(const std::string& text) {
  // The list as it stands now; listeners that (un)register meanwhile change the next trigger.
  const auto list = std::atomic_load(&list_);
  // The held list keeps each function alive even if it unregisters itself while running.
  for (const Entry& entry : *list) (*entry.listener)(text);
}

size_t EventNotification::ListenerCount() { return std::atomic_load(&list_)->size(); }

}  // namespace nUI::nNotification
