#pragma once
// OnDemandSingleton<T>: a single-instance component that is found or made when first asked for.
//
//   class AdOverlay : public lib::tarn::OnDemandSingleton<AdOverlay> { ... };
//   AdOverlay::Instance().Show();   // the registered one, a T in the scene, or a new object "AdOverlay"
//
// The first T that wakes registers itself. A later one writes "Duplicate Singleton: Destroy " +
// its object name to the debug log and destroys its object (at the end of the frame; until then
// it stays unregistered and its Init never runs).
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ui/toolkit/TypeName.h"

namespace lib::tarn {

template <class T>
class OnDemandSingleton : public eng::Component {
 public:
  // Whether the instance found or made by Instance() is kept across scene loads.
  bool dontDestroyOnLoad = true;

  static T& Instance() {
    if (!instance_) {
      if (T* found = FindUsable()) {
        instance_ = found;
      } else {
        eng::Object& object = eng::GetWorld().CreateObject(ClassNameOf<T>());
        object.AddComponent<T>();  // registers itself as it wakes
        if (!instance_) instance_ = object.GetComponent<T>();
      }
    }
    if (instance_->dontDestroyOnLoad) KeepRootAcrossScenes(*instance_);
    return *instance_;
  }
  static bool IsInstanceExisting() { return instance_ != nullptr; }

  void Awake() final {
    if (instance_ && instance_ != static_cast<T*>(this)) {
      duplicate_ = true;
      eng::Log::Info("Duplicate Singleton: Destroy " + GetObject().Name());
      eng::GetWorld().Destroy(GetObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    Init();
  }

  void OnDestroy() final {
    if (duplicate_ || instance_ != static_cast<T*>(this)) return;
    instance_ = nullptr;
    OnSingletonDestroy();
  }

  bool IsDuplicate() const { return duplicate_; }

 protected:
  // Called once on the registered instance when it wakes.
  virtual void Init() {}
  // Called when the registered instance is destroyed.
  virtual void OnSingletonDestroy() {}

 private:
  // An awake T in the scene that is neither a duplicate nor on its way out.
  static T* FindUsable() {
    for (T* candidate : eng::GetWorld().FindObjectsOfType<T>())
      if (!candidate->IsDuplicate() && !candidate->GetObject().IsDestroyPending()) return candidate;
    return nullptr;
  }
  static void KeepRootAcrossScenes(T& component) {
    eng::Object* root = &component.GetObject();
    while (root->Parent()) root = root->Parent();
    eng::GetWorld().KeepAcrossScenes(*root);
  }

  static inline T* instance_ = nullptr;
  bool duplicate_ = false;
};

}  // namespace lib::tarn
