/*
 * Turns presses into a count and a timestamp, which Update checks to end a run or open the panel.
 */
#include "services/cheat/UiButtonCheat.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/cheat/UiPopUpCheat.h"

namespace nCheat {

void UiButtonCheat::OnPress() {
  ++clickCount;
  flag = true;
  lastTimeClick = eng::Time::UnscaledTime();
  if (clickCount == kPresses) {
    clickCount = 0;
    flag2 = true;
  }
  UIButtonBase::OnPress();
}

void UiButtonCheat::OnRelease(bool releasedOver) {
  flag2 = false;
  UIButtonBase::OnRelease(releasedOver);
}

void UiButtonCheat::Update() {
  const double sinceLastPress = eng::Time::UnscaledTime() - lastTimeClick;
  // Holding the third press past half a second also lands here, but flag2 is left set, so the hold
  // can still reach one second.
  if (flag && sinceLastPress > kMaxPressGap) {
    flag = false;
    clickCount = 0;
  }
  if (flag2 && sinceLastPress > kHoldSeconds) {
    eng::Log::Info("Show Cheat");
    if (auto* popup = UiPopUpCheat::gInstance) popup->SShow();
    ResetCount();
  }
}

void UiButtonCheat::ResetCount() {
  flag = false;
  flag2 = false;
}

}  // namespace nCheat
