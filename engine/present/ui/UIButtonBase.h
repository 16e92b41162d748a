#pragma once
// A pressable UI element: give its object (or a child) a raycast target, e.g. a UIImage.
//
//   press   - the pointer went down on it;
//   release - the pointer that pressed it came up, anywhere (or a drag took the press over);
//   click   - a release over the element after a press on it.
// The virtual OnPress / OnRelease / OnClick raise the events; a derived button can override
// them (a click throttle, a toggle) and call the base to raise the event. Nothing happens
// while the button is not interactable (its own switch or a CanvasGroup above); a press that
// is held when it stops being interactable, or when the button is disabled, ends without a
// click.
#include "engine/core/Object.h"
#include "engine/present/ui/UIEvent.h"
#include "engine/present/ui/UIPointer.h"

namespace eng {

class UIButtonBase : public Component, public UIPointerHandler {
 public:
  UIEvent<> onPress;
  UIEvent<> onRelease;
  UIEvent<> onClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own switch and every CanvasGroup above.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  bool WantsPress() const override { return true; }
  void OnPointerDown(const UIPointerEventData& event) override;
  void OnPointerUp(const UIPointerEventData& event, bool releasedOver) override;
  void OnPointerClick(const UIPointerEventData& event) override;
  void OnDisable() override;

 protected:
  virtual void OnPress() { onPress.Invoke(); }
  virtual void OnRelease(bool /*releasedOver*/) { onRelease.Invoke(); }
  virtual void OnClick() { onClick.Invoke(); }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool clickDue_ = false;  // released over it after a press; the click follows
};

}  // namespace eng
