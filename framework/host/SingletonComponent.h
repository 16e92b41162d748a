#pragma once
// A component of which one instance lives at a time, reached through Instance(). When a second one
// is created (awoken) while one is registered, the newcomer's whole object is destroyed; otherwise
// it registers itself and its Init runs. The registration ends when the instance is destroyed,
// so a later one can take its place. A subclass that overrides Awake or OnDestroy calls the
// base's first.
//
//   class AdsFacade : public Vantor::SingletonComponent<AdsFacade> { ... };
//   if (AdsFacade::CheckExist()) AdsFacade::Instance()->Show();
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/host/TypeName.h"
#include "framework/host/VDebug.h"

namespace Vantor {

template <class T>
class SingletonComponent : public eng::Component {
 public:
  // The registered instance; when there is none, the error "<T> is null" and nullptr.
  static T* Instance() {
    T* instance = instance_.Get();
    if (!instance) VDebug::LogError(SimpleTypeName<T>() + " is null");
    return instance;
  }
  // Whether an instance is registered; when not, the same error with this base's name as context.
  static bool CheckExist() {
    if (instance_) return true;
    VDebug::LogError(SimpleTypeName<T>() + " is null", "SingletonComponent");
    return false;
  }
  // The registered instance or nullptr, without a word (for code that tolerates its absence).
  static T* Peek() { return instance_.Get(); }

  void Awake() override {
    if (instance_) {
      GetObject().GetWorld().Destroy(GetObject());
      return;
    }
    instance_ = eng::Ref<T>(static_cast<T*>(this));
    Init();
  }
  void OnDestroy() override {
    if (instance_.Get() == this) instance_.Reset();
  }

 protected:
  virtual void Init() {}

 private:
  static inline eng::Ref<T> instance_;
};

}  // namespace Vantor
