#pragma once
// PushEventOnEnable: calls its callback each time its object becomes active.
#include <functional>

#include "engine/core/Object.h"

namespace lib::tarn::UI::BaseUI {

class PushEventOnEnable : public eng::Component {
 public:
  std::function<void()> onEnable;

  void OnEnable() override {
    if (onEnable) {
      const auto callback = onEnable;  // the callback may replace itself
      callback();
    }
  }
};

}  // namespace lib::tarn::UI::BaseUI
