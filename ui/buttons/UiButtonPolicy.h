#pragma once
// The settings' privacy-policy button: reports the click ("setting_privacy_policy") and opens
// the maker's privacy-policy page (the framework settings' privacy address) outside the game:
// the system's browser on a desktop, a new tab in the web build.
#include "engine/core/Engine.h"

namespace nUI::nButton {

class UiButtonPolicy : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Click();

 private:
  int listener_ = 0;
};

}  // namespace nUI::nButton
