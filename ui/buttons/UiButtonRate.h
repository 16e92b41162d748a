#pragma once
// The settings' rate button: opens the rating prompt at its first page (the level thresholds
// stay as they are) and reports the click ("setting_rate"). It hides itself when it becomes
// active while rating is switched off or the player has rated already.
#include "engine/core/Engine.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

class UiButtonRate : public eng::Component {
 public:
  void Awake() override { clicks_.Listen(GetObject(), [this] { Click(); }); }
  void OnEnable() override;
  void Click();

 private:
  lib::tarn::UI::Button::ClickListener clicks_;
};

}  // namespace nUI::nButton
