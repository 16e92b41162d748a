#pragma once
// A shared list with fast membership and change notifications, emptied when it is enabled and,
// with resetOn = SceneLoaded, on every scene change. It never persists.
//
//   Add, TryAdd (when added), Insert        OnItemCountChanged, OnItemAdded(item)
//   AddRange, TryAddRange (when added)      OnItemCountChanged, OnItemsAdded(items)
//   Remove (when removed), RemoveAt         OnItemCountChanged, OnItemRemoved(item)
//   RemoveRange (a range inside the list)   OnItemCountChanged, OnItemsRemoved(items)
//   Clear                                   OnCleared
//
// Contains answers from the membership counts, which follow every change of the list (an item
// added twice stays a member until both copies are gone). Out-of-range indexes change nothing
// and log a warning.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "framework/scriptable/ScriptableBase.h"

namespace Vantor::Scriptable {

class ScriptableListBase : public ScriptableBase {
 public:
  using ScriptableBase::ScriptableBase;
  ResetType resetOn = ResetType::SceneLoaded;

  void ReadAuthored(const eng::JsonReader& reader) override {
    ScriptableBase::ReadAuthored(reader);
    ReadResetType(reader, resetOn);
  }
};

template <class T, class Hash = std::hash<T>>
class ScriptableList : public ScriptableListBase {
 public:
  using ScriptableListBase::ScriptableListBase;
  std::string_view TypeName() const override { return "ScriptableList"; }

  void Init() override {
    Clear();
    FollowSceneLoads(true);
  }
  void OnSceneLoaded() override {
    if (resetOn == ResetType::SceneLoaded) Clear();
  }

  size_t Count() const { return list_.size(); }
  bool IsEmpty() const { return list_.empty(); }
  const T& operator[](size_t index) const { return list_[index]; }
  // The position in the list, -1 when absent.
  int IndexOf(const T& item) const {
    for (size_t i = 0; i < list_.size(); ++i)
      if (list_[i] == item) return int(i);
    return -1;
  }
  bool Contains(const T& item) const { return members_.find(item) != members_.end(); }

  void Add(const T& item) {
    list_.push_back(item);
    Join(item);
    NotifyAdded(item);
  }
  bool TryAdd(const T& item) {
    if (Contains(item)) return false;
    Add(item);
    return true;
  }
  void Insert(size_t index, const T& item) {
    if (index > list_.size()) return WarnIndex("Insert", index);
    list_.insert(list_.begin() + std::ptrdiff_t(index), item);
    Join(item);
    NotifyAdded(item);
  }
  void AddRange(const std::vector<T>& items) {
    if (items.empty()) return;
    for (const T& item : items) {
      list_.push_back(item);
      Join(item);
    }
    NotifyAddedRange(items);
  }
  // Adds, as one range, the items that are not members (nor repeated earlier in `items`).
  bool TryAddRange(const std::vector<T>& items) {
    std::vector<T> added;
    for (const T& item : items) {
      if (Contains(item)) continue;
      list_.push_back(item);
      Join(item);
      added.push_back(item);
    }
    if (added.empty()) return false;
    NotifyAddedRange(added);
    return true;
  }

  bool Remove(const T& item) {
    if (!Contains(item)) return false;
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(size_t(index));
    return true;
  }
  void RemoveAt(size_t index) {
    if (index >= list_.size()) return WarnIndex("RemoveAt", index);
    T item = std::move(list_[index]);
    list_.erase(list_.begin() + std::ptrdiff_t(index));
    Leave(item);
    onItemCountChanged_.Raise();
    onItemRemoved_.Raise(item);
  }
  // Only a range inside the list (index >= 0, count >= 0, index + count <= Count) is removed.
  void RemoveRange(int index, int count) {
    if (index < 0 || count < 0 || size_t(index) + size_t(count) > list_.size()) return;
    const auto first = list_.begin() + index;
    std::vector<T> removed(std::make_move_iterator(first), std::make_move_iterator(first + count));
    list_.erase(first, first + count);
    for (const T& item : removed) Leave(item);
    onItemCountChanged_.Raise();
    onItemsRemoved_.Raise(removed);
  }
  void Clear() {
    list_.clear();
    members_.clear();
    onCleared_.Raise();
  }

  // Copies the items into `out` from `start` on (the room there must be enough).
  void CopyTo(std::vector<T>& out, size_t start = 0) const {
    if (out.size() < start + list_.size()) out.resize(start + list_.size());
    std::copy(list_.begin(), list_.end(), out.begin() + std::ptrdiff_t(start));
  }
  // Calls `action` from the last item to the first (so it may remove the item it is given).
  void ForEach(const std::function<void(const T&)>& action) const {
    for (size_t i = list_.size(); i-- > 0;)
      if (i < list_.size()) action(list_[i]);
  }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }
  const std::vector<T>& Items() const { return list_; }

  eng::Signal<>& OnItemCountChanged() { return onItemCountChanged_; }
  eng::Signal<const T&>& OnItemAdded() { return onItemAdded_; }
  eng::Signal<const T&>& OnItemRemoved() { return onItemRemoved_; }
  eng::Signal<const std::vector<T>&>& OnItemsAdded() { return onItemsAdded_; }
  eng::Signal<const std::vector<T>&>& OnItemsRemoved() { return onItemsRemoved_; }
  eng::Signal<>& OnCleared() { return onCleared_; }

 private:
  void Join(const T& item) { ++members_[item]; }
  void Leave(const T& item) {
    auto it = members_.find(item);
    if (it != members_.end() && --it->second == 0) members_.erase(it);
  }
  void NotifyAdded(const T& item) {
    onItemCountChanged_.Raise();
    onItemAdded_.Raise(item);
  }
  void NotifyAddedRange(const std::vector<T>& items) {
    onItemCountChanged_.Raise();
    onItemsAdded_.Raise(items);
  }
  void WarnIndex(std::string_view operation, size_t index) const {
    eng::Log::Warning("ScriptableList " + Name() + ": " + std::string(operation) + " at " + std::to_string(index) +
                      " is outside its " + std::to_string(list_.size()) + " items");
  }

  std::vector<T> list_;
  std::unordered_map<T, int, Hash> members_;
  eng::Signal<> onItemCountChanged_;
  eng::Signal<const T&> onItemAdded_;
  eng::Signal<const T&> onItemRemoved_;
  eng::Signal<const std::vector<T>&> onItemsAdded_;
  eng::Signal<const std::vector<T>&> onItemsRemoved_;
  eng::Signal<> onCleared_;
};

}  // namespace Vantor::Scriptable
