#pragma once
// A list of callbacks raised together, each added under the key of the one who added it (usually
// its `this`), so that it can be taken back by that key: std::function has no identity of its own.
// Raising goes through the engine's signal: a callback removed during a raise is not called any
// more in it, one added waits for the next raise, one that throws is logged and the others run.
// Main thread only.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"

namespace Vantor {

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // Adds one more entry: the same key may hold several. An empty callback is not added.
  void Add(const void* key, Callback callback) {
    const eng::SignalHandle handle = signal_.Subscribe(std::move(callback));
    if (handle != 0) entries_.push_back({key, handle});
  }
  // Replaces whatever the key holds by this one callback: the key is registered at most once.
  void AddOnce(const void* key, Callback callback) {
    RemoveAll(key);
    Add(key, std::move(callback));
  }
  // Takes back the latest entry added under the key; false when it holds none.
  bool Remove(const void* key) {
    auto latest = std::find_if(entries_.rbegin(), entries_.rend(), [key](const Entry& e) { return e.key == key; });
    if (latest == entries_.rend()) return false;
    signal_.Unsubscribe(latest->handle);
    entries_.erase(std::next(latest).base());
    return true;
  }
  void RemoveAll(const void* key) {
    while (Remove(key)) {
    }
  }
  void Clear() {
    signal_.Clear();
    entries_.clear();
  }

  size_t Count() const { return entries_.size(); }
  size_t Count(const void* key) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; }));
  }
  bool Empty() const { return entries_.empty(); }

  void Raise(Args... args) const {
    if (!entries_.empty()) signal_.Raise(args...);
  }

 private:
  struct Entry {
    const void* key;
    eng::SignalHandle handle;
  };
  eng::Signal<Args...> signal_;
  std::vector<Entry> entries_;
};

}  // namespace Vantor
