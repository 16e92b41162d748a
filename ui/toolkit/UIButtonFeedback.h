#pragma once
// Press feedback of a button, driven by the engine button's press and release:
//   UIButtonColorTint - darkens the button image while pressed;
//   UIButtonScale2    - shrinks the button while pressed.
// Each finds or adds the object's eng::UIButtonBase when it wakes. A release only answers a
// press it saw.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Tween.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIGraphic.h"

namespace lib::tarn::UI::Button {

// Listens to an engine button's press and release for as long as the listener lives.
class PressListener : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 protected:
  virtual void OnPressed() = 0;
  virtual void OnReleased() = 0;

 private:
  eng::Ref<eng::UIButtonBase> button_;
  int pressListener_ = 0;
  int releaseListener_ = 0;
};

class UIButtonColorTint : public PressListener {
 public:
  eng::Ref<eng::UIGraphic> image;  // the button image; the object's own graphic when unset
  float scaleDuration = 0.15f;
  eng::Color restingColor;
  eng::Color pressedColor;

  // Red, green and blue times 0.8, fully opaque.
  static eng::Color PressedColorOf(eng::Color resting);

  void Start() override { Remember(); }

 protected:
  void OnPressed() override;
  void OnReleased() override;

 private:
  void Remember();
  void TweenTo(eng::Color color);

  eng::Tween tween_;
  bool remembered_ = false;
  bool pressed_ = false;
};

class UIButtonScale2 : public PressListener {
 public:
  float minScale = 0.8f;
  float scaleDuration = 0.1f;
  eng::Vec3 restingScale{1, 1, 1};

  void Start() override { Remember(); }

 protected:
  void OnPressed() override;
  void OnReleased() override;

 private:
  void Remember();
  void TweenTo(eng::Vec3 scale);

  eng::Tween tween_;
  bool remembered_ = false;
  bool pressed_ = false;
};

}  // namespace lib::tarn::UI::Button
