#pragma once
// Button behaviours on top of the engine's UI button (press, release, click on the canvas).
// Each finds the eng::UIButtonBase on its object when it wakes, or adds one, and listens to it.
// UIButton and its toggle also take the taps of a BoxCollider2D on their object, for buttons
// placed in the world.
//
//   UIButton        - a click passes the click throttle (0.2 s per button, see Tools), then the
//                     overridable OnClick, which raises onClick;
//   UIButtonToggle  - a two-state switch: shows activeGroup when on, deactiveGroup when off.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIEvent.h"

namespace lib::tarn::UI::Button {

// The engine button of an object, added when missing.
eng::UIButtonBase& RequireButton(eng::Object& object);

// Takes the clicks of an object's engine button (added when missing) as they come, without the
// click throttle, for as long as it lives: a member of a component that handles its own taps.
class ClickListener {
 public:
  ClickListener() = default;
  ClickListener(const ClickListener&) = delete;
  ClickListener& operator=(const ClickListener&) = delete;
  ~ClickListener() { Stop(); }

  void Listen(eng::Object& object, std::function<void()> onClick);
  void Stop();

 private:
  eng::Ref<eng::UIButtonBase> button_;
  int id_ = 0;
};

class UIButton : public eng::Component, public eng::TapHandler {
 public:
  eng::UIEvent<> onClick;

  eng::UIButtonBase* Button() const { return button_.Get(); }
  // A tap: refused while the throttle holds this button, else OnClick.
  void Click();

  void Awake() override;
  void OnDestroy() override;
  void OnTap(const eng::TapEvent&) override { Click(); }

 protected:
  virtual void OnClick() { onClick.Invoke(); }

 private:
  eng::Ref<eng::UIButtonBase> button_;
  int listener_ = 0;
};

class UIButtonToggle : public UIButton {
 public:
  eng::Ref<eng::Object> activeGroup;    // shown while the state is on
  eng::Ref<eng::Object> deactiveGroup;  // shown while it is off

  // The state shown. By default a state of the button's own, starting off; subclasses keep it
  // elsewhere (a persisted switch).
  virtual bool GetCurrentState() { return state_; }
  virtual void InverseState() { state_ = !state_; }
  // activeGroup shown exactly when the state is on, deactiveGroup exactly when it is off.
  void Refresh();

  void OnEnable() override { Refresh(); }

 protected:
  // Raises onClick, logs "Click Toggle", flips the state and refreshes.
  void OnClick() override;

 private:
  bool state_ = false;
};

}  // namespace lib::tarn::UI::Button
