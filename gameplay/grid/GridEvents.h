#pragma once
// The two board-layout signals. Each is a static, parameterless event: handlers are added with
// Register (which answers an id) and removed with Unregister(id); Trigger calls them in the
// order they were added.
//   EventAnimateGridDone     - a layout slide of the player board has ended
//   EventAnimateTubeSizeDone - the capture grid has been laid out
#include <cstddef>
#include <functional>
#include <vector>

namespace nEvent {

// One list of handlers. A handler may register or unregister handlers while the list is being
// called: one added during a call waits for the next Trigger, one removed is not called.
class HandlerList {
 public:
  int Add(std::function<void()> handler);
  void Remove(int id);
  void CallAll() const;
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    int id;
    std::function<void()> fn;
  };
  bool Contains(int id) const;
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

class EventAnimateGridDone {
 public:
  static int Register(std::function<void()> handler) { return Handlers().Add(std::move(handler)); }
  static void Unregister(int id) { Handlers().Remove(id); }
  static void Trigger() { Handlers().CallAll(); }
  static size_t HandlerCount() { return Handlers().Count(); }

 private:
  static HandlerList& Handlers();
};

class EventAnimateTubeSizeDone {
 public:
  static int Register(std::function<void()> handler) { return Handlers().Add(std::move(handler)); }
  static void Unregister(int id) { Handlers().Remove(id); }
  // Writes "Trigger Animate Tube Size Done" to the debug log, then calls the handlers.
  static void Trigger();
  static size_t HandlerCount() { return Handlers().Count(); }

 private:
  static HandlerList& Handlers();
};

}  // namespace nEvent
