/*
 * Connects an object's engine button to callbacks. A listener passes clicks straight on, while the
 * button component sends them through the throttle to OnClick. Each registration is kept as button
 * and id, since removal needs both.
 */
#include "ui/toolkit/UIButton.h"

#include "engine/core/Log.h"
#include "ui/toolkit/Tools.h"

namespace lib::tarn::UI::Button {

eng::UIButtonBase& RequireButton(eng::Object& object) {
  if (auto* existing = object.GetComponent<eng::UIButtonBase>()) return *existing;
  return object.AddComponent<eng::UIButtonBase>();
}

void ClickListener::Listen(eng::Object& object, std::function<void()> onClick) {
  // Dropping the earlier registration first means one listener holds at most one callback.
  Stop();
  eng::UIButtonBase& button = RequireButton(object);
  button_ = &button;
  id_ = button.onClick.Add(std::move(onClick));
}

void ClickListener::Stop() {
  if (eng::UIButtonBase* button = button_.Get()) button->onClick.Remove(id_);
  button_ = nullptr;
}

void UIButton::Awake() {
  eng::UIButtonBase& button = RequireButton(GetObject());
  button_ = &button;
  listener_ = button.onClick.Add([this] { Click(); });
}

void UIButton::OnDestroy() {
  if (eng::UIButtonBase* button = button_.Get()) button->onClick.Remove(listener_);
}

void UIButton::Click() {
  if (!Tools::CanClick(*this, Tools::kButtonClickDelay)) return;
  OnClick();
}

void UIButtonToggle::Refresh() {
  const bool on = GetCurrentState();
  if (eng::Object* group = activeGroup.Get()) group->SetActive(on);
  if (eng::Object* group = deactiveGroup.Get()) group->SetActive(!on);
}

void UIButtonToggle::OnClick() {
  // Handlers run before the flip, so GetCurrentState still gives them the old state.
  onClick.Invoke();
  eng::Log::Info("Click Toggle");
  InverseState();
  Refresh();
}

}  // namespace lib::tarn::UI::Button
