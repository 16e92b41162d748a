#include "ui/buttons/UIButtonHideUI.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIButtonBase.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

void UIButtonHideUI::Awake() {
  listener_ = lib::tarn::UI::Button::RequireButton(GetObject()).onClick.Add([this] { Click(); });
}

void UIButtonHideUI::OnDestroy() {
  if (auto* button = GetObject().GetComponent<eng::UIButtonBase>()) button->onClick.Remove(listener_);
}

void UIButtonHideUI::Click() {
  if (++clickCount == kTapsToToggle) {
    isVisible = !isVisible;
    eng::Log::Info(std::string("Hide UI: ") + (isVisible ? "shown" : "hidden"));
    for (const auto& object : toggleGroup)
      if (eng::Object* o = object.Get()) o->SetActive(isVisible);
  }
  StopRoutine(corouReset);
  corouReset = StartRoutine(ResetCount());
}

eng::Routine UIButtonHideUI::ResetCount() {
  co_await eng::WaitRealSeconds(kResetSeconds);
  clickCount = 0;
}

}  // namespace nUI::nButton
