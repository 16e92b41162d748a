/*
 * Turns pointer calls into press, release and click through two flags: pressed_ spans down to up,
 * and clickDue_ carries the verdict of OnPointerUp to the OnPointerClick that must follow it.
 */
#include "engine/present/ui/UIButtonBase.h"

#include "engine/present/ui/CanvasGroup.h"

namespace eng {

void UIButtonBase::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable && pressed_) {
    // Both flags drop before the virtual call, so a listener asking IsPressed already finds the
    // press over.
    pressed_ = false;
    clickDue_ = false;
    OnRelease(false);
  }
}

bool UIButtonBase::IsInteractable() const {
  return interactable_ && CanvasGroup::Above(GetObject()).interactable;
}

void UIButtonBase::OnPointerDown(const UIPointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  clickDue_ = false;
  OnPress();
}

void UIButtonBase::OnPointerUp(const UIPointerEventData&, bool releasedOver) {
  if (!pressed_) return;
  pressed_ = false;
  clickDue_ = releasedOver && IsInteractable();
  OnRelease(releasedOver);
}

void UIButtonBase::OnPointerClick(const UIPointerEventData&) {
  if (!clickDue_) return;
  clickDue_ = false;
  OnClick();
}

void UIButtonBase::OnDisable() {
  // No events here: the object is going away or hiding, and its listeners with it.
  pressed_ = false;
  clickDue_ = false;
}

}  // namespace eng
