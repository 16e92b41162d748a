#pragma once
// A doubly linked list that keeps its nodes for reuse: a removed node has its value reset to
// T{} and waits in a queue of spare nodes, and adding a value takes a spare node before it
// allocates a new one. Lists that fill and empty every frame then stop allocating.
//
// Nodes are handed out as pointers. A node pointer stays valid while the node is in the list;
// once removed, the node is spare and may come back holding another value, so drop pointers to
// removed nodes. A node of another list (or a spare one) is refused by AddBefore, AddAfter and
// Remove with a logged error. Iterators are forward iterators over the values; removing a node
// invalidates only the iterators on it. Not thread-safe.
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Vantor {

template <class T>
class MagicLinkedList {
 public:
  class Node {
   public:
    T Value{};
    Node* Next() const { return next_; }
    Node* Previous() const { return previous_; }
    // The list the node is in; null for a spare node.
    const MagicLinkedList* List() const { return list_; }

   private:
    friend class MagicLinkedList;
    Node* next_ = nullptr;
    Node* previous_ = nullptr;
    MagicLinkedList* list_ = nullptr;
  };

  template <class Value, class NodePointer>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    explicit Iterator(NodePointer node) : node_(node) {}
    reference operator*() const { return node_->Value; }
    pointer operator->() const { return &node_->Value; }
    Iterator& operator++() {
      node_ = node_->Next();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    NodePointer node_ = nullptr;
  };
  using iterator = Iterator<T, Node*>;
  using const_iterator = Iterator<const T, const Node*>;

  MagicLinkedList() = default;
  ~MagicLinkedList() { DeleteLinkedNodes(); }
  // Nodes belong to one list: a list is moved, never copied.
  MagicLinkedList(const MagicLinkedList&) = delete;
  MagicLinkedList& operator=(const MagicLinkedList&) = delete;
  MagicLinkedList(MagicLinkedList&& other) noexcept { TakeFrom(other); }
  MagicLinkedList& operator=(MagicLinkedList&& other) noexcept {
    if (this != &other) {
      DeleteLinkedNodes();
      spare_.clear();
      TakeFrom(other);
    }
    return *this;
  }

  size_t Count() const { return count_; }
  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  // Spare nodes waiting for reuse.
  size_t CacheNodeCount() const { return spare_.size(); }
  void ClearCacheNodes() { spare_.clear(); }

  Node* AddFirst(T value) { return LinkBefore(first_, TakeNode(std::move(value))); }
  Node* AddLast(T value) { return LinkBefore(nullptr, TakeNode(std::move(value))); }
  // The new node, or null (nothing added) when `node` is not in this list.
  Node* AddBefore(Node* node, T value) {
    if (!Owns(node, "AddBefore")) return nullptr;
    return LinkBefore(node, TakeNode(std::move(value)));
  }
  Node* AddAfter(Node* node, T value) {
    if (!Owns(node, "AddAfter")) return nullptr;
    return LinkBefore(node->next_, TakeNode(std::move(value)));
  }

  // The first (or last) node whose value equals `value`; null when there is none.
  Node* Find(const T& value) const {
    for (Node* node = first_; node; node = node->next_)
      if (node->Value == value) return node;
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* node = last_; node; node = node->previous_)
      if (node->Value == value) return node;
    return nullptr;
  }
  bool Contains(const T& value) const { return Find(value) != nullptr; }

  // Removes the first node holding `value`; false when there is none.
  bool Remove(const T& value) {
    Node* node = Find(value);
    if (!node) return false;
    Recycle(node);
    return true;
  }
  // False (nothing removed) when `node` is not in this list.
  bool Remove(Node* node) {
    if (!Owns(node, "Remove")) return false;
    Recycle(node);
    return true;
  }
  // False on an empty list.
  bool RemoveFirst() { return first_ ? (Recycle(first_), true) : false; }
  bool RemoveLast() { return last_ ? (Recycle(last_), true) : false; }
  // Every node becomes spare.
  void Clear() {
    while (first_) Recycle(first_);
  }

  // Copies the values in order into `destination` from `index` on; false (nothing copied) when
  // they do not fit.
  bool CopyTo(std::span<T> destination, size_t index = 0) const {
    if (index > destination.size() || destination.size() - index < count_) return false;
    for (Node* node = first_; node; node = node->next_) destination[index++] = node->Value;
    return true;
  }

  iterator begin() { return iterator(first_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(first_); }
  const_iterator end() const { return const_iterator(); }

 private:
  bool Owns(const Node* node, const char* operation) const {
    if (node && node->list_ == this) return true;
    eng::Log::Error(std::string("MagicLinkedList.") + operation + ": the node is not in this list");
    return false;
  }

  Node* TakeNode(T value) {
    std::unique_ptr<Node> node;
    if (spare_.empty()) {
      node = std::make_unique<Node>();
    } else {
      node = std::move(spare_.front());
      spare_.pop_front();
    }
    node->Value = std::move(value);
    return node.release();
  }

  // Links `node` in front of `before` (at the end when `before` is null).
  Node* LinkBefore(Node* before, Node* node) {
    node->list_ = this;
    node->next_ = before;
    node->previous_ = before ? before->previous_ : last_;
    (node->previous_ ? node->previous_->next_ : first_) = node;
    (before ? before->previous_ : last_) = node;
    ++count_;
    return node;
  }

  void Recycle(Node* node) {
    (node->previous_ ? node->previous_->next_ : first_) = node->next_;
    (node->next_ ? node->next_->previous_ : last_) = node->previous_;
    node->next_ = node->previous_ = nullptr;
    node->list_ = nullptr;
    --count_;
    std::unique_ptr<Node> owned(node);
    owned->Value = T{};
    spare_.push_back(std::move(owned));
  }

  void DeleteLinkedNodes() {
    for (Node* node = first_; node;) delete std::exchange(node, node->next_);
    first_ = last_ = nullptr;
    count_ = 0;
  }

  void TakeFrom(MagicLinkedList& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    count_ = std::exchange(other.count_, 0);
    spare_ = std::move(other.spare_);
    other.spare_.clear();
    for (Node* node = first_; node; node = node->next_) node->list_ = this;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  size_t count_ = 0;
  std::deque<std::unique_ptr<Node>> spare_;
};

}  // namespace Vantor
