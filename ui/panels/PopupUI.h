#pragma once
// The base of a pop-up: a panel with one live instance of its class, `gInstance`, through
// which the rest of the game opens it (T::gInstance->SShow()). A second instance of the same
// class destroys its own object when it wakes and builds nothing, so callers always reach the
// first one.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/panels/PanelUI.h"

namespace lib::tarn::UI::BaseUI {

template <class T>
class PopupUI : public PanelUI {
 public:
  static inline T* gInstance = nullptr;

  bool IsDuplicate() const { return duplicate_; }

  void Awake() override {
    if (gInstance && gInstance != static_cast<T*>(this)) {
      eng::Log::Warning("A second pop-up of one kind destroys itself: " + GetObject().Name());
      duplicate_ = true;
      GetObject().GetWorld().Destroy(GetObject());
      return;
    }
    gInstance = static_cast<T*>(this);
    PanelUI::Awake();
  }

  void OnDestroy() override {
    if (duplicate_) return;
    if (gInstance == static_cast<T*>(this)) gInstance = nullptr;
    PanelUI::OnDestroy();
  }

 private:
  bool duplicate_ = false;
};

}  // namespace lib::tarn::UI::BaseUI
