#pragma once
// The settings' rate button: opens the rating prompt at its first page (the level thresholds
// stay as they are) and reports the click ("setting_rate"). It hides itself when it becomes
// active while rating is switched off or the player has rated already.
#include "engine/core/Engine.h"

namespace nUI::nButton {

class UiButtonRate : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Click();

 private:
  int listener_ = 0;
};

}  // namespace nUI::nButton
