#pragma once
// Weak handles: a Ref<T> tells whether the object it names is gone, so routines, tweens
// and callbacks never touch a destroyed object.
#include <memory>

namespace eng {

// Base of everything a Ref can name. The shared flag outlives the object.
class Trackable {
 public:
  Trackable() : alive_(std::make_shared<bool>(true)) {}
  Trackable(const Trackable&) : alive_(std::make_shared<bool>(true)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { *alive_ = false; }

  const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

 protected:
  // Marks the object gone before its memory is released (destroy in progress).
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), alive_(object ? object->AliveFlag() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()), alive_(other.Get() ? other.Get()->AliveFlag() : nullptr) {}

  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsGone() const { return Get() == nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  void Reset() { ptr_ = nullptr; alive_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
