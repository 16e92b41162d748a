#pragma once
// A list of callbacks raised synchronously, in the order they were added. A listener may remove
// itself (or others) or add new ones while the event is being raised: the raise works on a copy.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for Remove.
  int Add(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  size_t Count() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot)
      if (entry.fn && StillListening(entry.id)) entry.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  bool StillListening(int id) const {
    for (const auto& e : listeners_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
