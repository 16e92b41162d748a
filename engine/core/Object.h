#pragma once
// Scene objects, their transform and their components.
//
// Lifecycle of a component, in order:
//   Awake      - once, when it first exists on an object that is active in the hierarchy
//                (at once when added to an active object, else at the object's first activation)
//   OnEnable   - each time it becomes active and enabled (right after Awake the first time)
//   Start      - once, at the start phase of the next frame, before its first Update
//   FixedUpdate- per fixed step; Update - per frame; LateUpdate - per frame after all Updates
//                and routines
//   OnDisable  - each time it stops being active and enabled (also before destruction); its
//                routines stop here
//   OnDestroy  - once, when it or its object is destroyed (only if it was awoken)
// Activation runs parent first, then children in child order; within an object, components run
// in the order they were added. Destroy is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Component;
class Object;
class Scene;
class World;
class Routine;
class RoutineHandle;

// Position, rotation about the viewing axis, scale and depth (z) of an object, relative to its
// parent. World values combine the parent chain; depth adds up along the chain.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  float LocalRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 LossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;         // local -> world
  Vec3 InverseTransformPoint(Vec3 world) const;  // world -> local

  Object& GetObject() const { return owner_; }
  Transform* Parent() const;

 private:
  // 2D affine map: world.xy = [a c; b d] * local.xy + [tx ty]; world.z = local.z + tz.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
  };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  Object& owner_;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy and enabled: it receives per-frame calls.
  bool IsActiveAndEnabled() const { return receiving_; }
  bool HasStarted() const { return started_; }

  // Frame routines owned by this component; they stop when it becomes inactive or is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Object;
  friend class World;
  void Activate();    // the object became active in the hierarchy, or the component was enabled
  void Deactivate();  // the reverse
  void RunDestroyHook();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool receiving_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyHookRun_ = false;
  bool destroyPending_ = false;
  size_t registryIndex_ = 0;
};

class Object : public Trackable {
 public:
  Object(World& world, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Activation. An object is active in the hierarchy when it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  Object* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A child by name, or by a path of names separated by '/'.
  Object* FindChild(std::string_view nameOrPath) const;
  // Re-parent; by default the world position, rotation and scale stay where they are.
  void SetParent(Object* parent, bool keepWorldPosition = true);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  bool IsChildOf(const Object& ancestor) const;
  Scene* GetScene() const { return scene_; }
  World& GetWorld() const { return world_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool IsDestroyPending() const { return destroyPending_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // First component that is a T (or derives from it).
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // First component whose class is exactly T.
  template <class T>
  T* GetComponentExact() const {
    for (auto& c : components_) {
      Component& component = *c;
      if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object and every object below it, depth first in child order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Scene;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  void SetActiveInHierarchy(bool active);
  void SetSceneRecursive(Scene* scene);
  bool ParentChainActive() const;
  std::unique_ptr<Object> DetachFromOwner();

  World& world_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace eng
