#pragma once
// Five quick taps hide a group of the interface, five more show it again (a clean board for a
// picture). Each tap starts the count's reset again: once a second of real time passes without
// a tap (whatever the game's time scale), the count starts over at 0. Taps beyond the fifth
// within that second do nothing. The button takes its taps as they come (no click throttle).
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

class UIButtonHideUI : public eng::Component {
 public:
  static constexpr int kTapsToToggle = 5;
  static constexpr float kResetSeconds = 1.0f;

  std::vector<eng::Ref<eng::Object>> toggleGroup;  // the objects hidden and shown
  bool isVisible = true;
  int clickCount = 0;
  eng::RoutineHandle corouReset;  // the running reset

  void Awake() override;
  // Leaving the screen ends the taps in progress: the reset routine stops with it.
  void OnDisable() override { clickCount = 0; }
  void Click();

 private:
  eng::Routine ResetCount();
  lib::tarn::UI::Button::ClickListener clicks_;
};

}  // namespace nUI::nButton
