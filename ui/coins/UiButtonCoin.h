#pragma once
// A plain coin label: while active it shows the stored balance and follows every change of it
// at once, with no animation (the shop's balance, next to the animated counter).
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace eng {
class UIText;
}

namespace nUI::nButton {

class UiButtonCoin : public eng::Component {
 public:
  eng::UIText* txtCoin = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowBalance();
  eng::Subscription coinChange_;
};

}  // namespace nUI::nButton
