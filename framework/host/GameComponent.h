#pragma once
// Component bases of the framework.
//   GameComponent          its object and its transform, by name
//   CacheComponent<T>      finds a sibling T when it awakes (an already assigned one is kept)
//   CacheGameComponent<T>  the same, with its own transform cached first
// RuntimeInitializer and Initialize are marker components with no behaviour. A subclass that
// overrides Awake calls the base's Awake first.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Vantor {

class GameComponent : public eng::Component {
 public:
  eng::Object& GameObject() const { return GetObject(); }
  eng::Transform& Transform() const { return GetTransform(); }
};

template <class T>
class CacheComponent : public eng::Component {
 public:
  void Awake() override { CacheSibling(); }
  // The cached sibling (nullptr when the object has no T).
  T* CachedComponent() const { return component_.Get(); }
  void SetCachedComponent(T* component) { component_ = eng::Ref<T>(component); }

 protected:
  void CacheSibling() {
    if (!component_) component_ = eng::Ref<T>(this->GetObject().template GetComponent<T>());
  }

 private:
  eng::Ref<T> component_;
};

template <class T>
class CacheGameComponent : public CacheComponent<T> {
 public:
  void Awake() override {
    transform_ = &this->GetTransform();
    this->CacheSibling();
  }
  eng::Transform& Transform() const { return transform_ ? *transform_ : this->GetTransform(); }

 private:
  eng::Transform* transform_ = nullptr;
};

class RuntimeInitializer : public eng::Component {};
class Initialize : public eng::Component {};

}  // namespace Vantor
