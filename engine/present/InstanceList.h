#pragma once
// A list of every live instance of a kind (cameras, drawables, colliders), each with a creation
// serial so lookups and sorting can keep creation order. Instances add themselves in their
// constructor and remove themselves in their destructor; removal is O(1).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng::detail {

template <class T>
class InstanceList {
 public:
  struct Entry {
    T* item;
    uint64_t serial;
  };

  // Returns the slot; the caller keeps it for Remove.
  size_t Add(T* item, uint64_t& serialOut) {
    serialOut = nextSerial_++;
    entries_.push_back({item, serialOut});
    return entries_.size() - 1;
  }
  // Moves the last entry into the freed slot; `fixSlot` tells the moved item its new slot.
  template <class FixSlot>
  void Remove(size_t slot, FixSlot&& fixSlot) {
    if (slot >= entries_.size()) return;
    if (slot != entries_.size() - 1) {
      entries_[slot] = entries_.back();
      fixSlot(entries_[slot].item, slot);
    }
    entries_.pop_back();
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  uint64_t nextSerial_ = 1;
};

}  // namespace eng::detail
