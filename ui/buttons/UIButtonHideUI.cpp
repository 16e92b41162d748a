/*
 * Counts taps on its object and flips the whole group's visibility when the count reaches five,
 * while one restartable routine clears the count.
 */
#include "ui/buttons/UIButtonHideUI.h"

#include "engine/core/Log.h"

namespace nUI::nButton {

void UIButtonHideUI::Awake() { clicks_.Listen(GetObject(), [this] { Click(); }); }

void UIButtonHideUI::Click() {
  if (++clickCount == kTapsToToggle) {
    isVisible = !isVisible;
    eng::Log::Info(std::string("Hide UI: ") + (isVisible ? "shown" : "hidden"));
    for (const auto& object : toggleGroup)
      if (eng::Object* o = object.Get()) o->SetActive(isVisible);
  }
  // A reset left running from an earlier tap would clear the count mid-series.
  StopRoutine(corouReset);
  corouReset = StartRoutine(ResetCount());
}

eng::Routine UIButtonHideUI::ResetCount() {
  co_await eng::WaitRealSeconds(kResetSeconds);
  clickCount = 0;
}

}  // namespace nUI::nButton
