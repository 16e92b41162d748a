#pragma once
// The invisible button of the developer's cheat panel: three presses, each within half a second
// of the one before, with the third held down for more than a second, open the panel. A
// pause of more than half a second between presses starts the count again, and letting the
// third press go early opens nothing.
#include "engine/present/ui/UIButtonBase.h"

namespace nCheat {

class UiButtonCheat : public eng::UIButtonBase {
 public:
  static constexpr int kPresses = 3;
  static constexpr double kMaxPressGap = 0.5;  // seconds between presses
  static constexpr double kHoldSeconds = 1.0;  // the third press, held

  double lastTimeClick = 0;  // unscaled seconds of the last press
  bool flag = false;         // a run of presses is being counted
  bool flag2 = false;        // the third press is being held
  int clickCount = 0;

  void Update() override;
  void ResetCount();

 protected:
  void OnPress() override;
  void OnRelease(bool releasedOver) override;
};

}  // namespace nCheat
