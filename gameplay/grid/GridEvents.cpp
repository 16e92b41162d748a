#include "gameplay/grid/GridEvents.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace nEvent {

int HandlerList::Add(std::function<void()> handler) {
  const int id = nextId_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

void HandlerList::Remove(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

bool HandlerList::Contains(int id) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
}

void HandlerList::CallAll() const {
  // A copy, so a handler that changes the list does not invalidate the loop; a handler removed
  // by an earlier one is skipped, since its owner may be gone.
  const std::vector<Entry> snapshot = handlers_;
  for (const Entry& entry : snapshot)
    if (entry.fn && Contains(entry.id)) entry.fn();
}

// The lists are never freed: components unregister from their OnDestroy, which may run during
// static teardown.
HandlerList& EventAnimateGridDone::Handlers() {
  static HandlerList& list = *new HandlerList;
  return list;
}

HandlerList& EventAnimateTubeSizeDone::Handlers() {
  static HandlerList& list = *new HandlerList;
  return list;
}

void EventAnimateTubeSizeDone::Trigger() {
  eng::Log::Info("Trigger Animate Tube Size Done");
  Handlers().CallAll();
}

}  // namespace nEvent
