#pragma once
// The settings' privacy-policy button: reports the click ("setting_privacy_policy") and opens
// the maker's privacy-policy page (the framework settings' privacy address) outside the game:
// the system's browser on a desktop, a new tab in the web build.
#include "engine/core/Engine.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

class UiButtonPolicy : public eng::Component {
 public:
  void Awake() override { clicks_.Listen(GetObject(), [this] { Click(); }); }
  void OnEnable() override;
  void Click();

 private:
  lib::tarn::UI::Button::ClickListener clicks_;
};

}  // namespace nUI::nButton
