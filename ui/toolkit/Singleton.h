#pragma once
// Single-instance component bases.
//
// sSingleton<T>: the first T created registers itself as gInstance; a later one destroys its
// own object. With KeepAcrossScenes set (before the component wakes) the instance's root object
// survives scene loads.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lib::tarn {

template <class T>
class sSingleton : public eng::Component {
 public:
  static inline T* gInstance = nullptr;
  bool KeepAcrossScenes = false;

  void Awake() final {
    if (gInstance && gInstance != static_cast<T*>(this)) {
      eng::GetWorld().Destroy(GetObject());
      duplicate_ = true;
      return;
    }
    gInstance = static_cast<T*>(this);
    if (KeepAcrossScenes) {
      eng::Object* root = &GetObject();
      while (root->Parent()) root = root->Parent();
      eng::GetWorld().KeepAcrossScenes(*root);
    }
    Init();
  }

  void OnDestroy() final {
    if (!duplicate_ && gInstance == static_cast<T*>(this)) gInstance = nullptr;
    if (!duplicate_) OnSingletonDestroy();
  }

  bool IsDuplicate() const { return duplicate_; }

 protected:
  // Called once on the registered instance when it wakes.
  virtual void Init() {}
  // Called when the registered instance is destroyed.
  virtual void OnSingletonDestroy() {}

 private:
  bool duplicate_ = false;
};

}  // namespace lib::tarn
