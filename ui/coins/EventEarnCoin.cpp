/*
 * Keeps the listeners behind one shared pointer to a constant list. Writers go through Update,
 * which swaps in a changed copy; Trigger and ListenerCount only load the pointer. A replaced list
 * lives on until the last raise using it ends.
 */
#include "ui/coins/EventEarnCoin.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace nUI::nButtonCoin {
namespace {

struct Entry {
  EventEarnCoin::ListenerId id;
  EventEarnCoin::Listener listener;
};
using List = std::vector<Entry>;
using ListPtr = std::shared_ptr<const List>;

ListPtr& Listeners() {
  static ListPtr list = std::make_shared<const List>();
  return list;
}

// Starts at 1 because 0 stands for a listener that was not added.
std::atomic<EventEarnCoin::ListenerId> nextId{1};

// Replaces the list with `change(current)` unless another writer replaced it first, then
// tries again on the newer list.
template <class Change>
void Update(Change&& change) {
  ListPtr current = std::atomic_load(&Listeners());
  for (;;) {
    auto next = std::make_shared<List>(*current);
    change(*next);
    ListPtr replacement = std::move(next);
    // On failure current receives the list now in place, and the loop copies that one. The change
    // may therefore run several times and must not use up what it captured: Register copies its
    // listener instead of moving it.
    if (std::atomic_compare_exchange_weak(&Listeners(), &current, replacement)) return;
  }
}

}  // namespace

EventEarnCoin::ListenerId EventEarnCoin::Register(Listener listener) {
  if (!listener) return 0;
  const ListenerId id = nextId.fetch_add(1);
  Update([&](List& list) { list.push_back({id, listener}); });
  return id;
}

void EventEarnCoin::Unregister(ListenerId id) {
  if (id == 0) return;
  Update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
}

void EventEarnCoin::Trigger(EarnType type) {
  // Holding the snapshot keeps its listeners alive through the loop; one unregistered midway is
  // still called in this raise.
  const ListPtr snapshot = std::atomic_load(&Listeners());
  for (const Entry& entry : *snapshot) {
    try {
      entry.listener(type);
    } catch (const std::exception& error) {
      eng::Log::Error(std::string("A coin listener failed: ") + error.what());
    } catch (...) {
      eng::Log::Error("A coin listener failed with an unknown exception");
    }
  }
}

size_t EventEarnCoin::ListenerCount() { return std::atomic_load(&Listeners())->size(); }

const char* ToString(EventEarnCoin::EarnType type) {
  return type == EventEarnCoin::EarnType::Spent ? "Spent" : "Earn";
}

}  // namespace nUI::nButtonCoin
