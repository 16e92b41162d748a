/*
 * Animates a button's colour or scale between a resting and a pressed look. The base component
 * turns the engine button's press and release into two virtual calls. Each effect records its
 * resting look once, before its first tween, and every release returns to that record.
 */
#include "ui/toolkit/UIButtonFeedback.h"

#include "engine/core/TransformTweens.h"
#include "engine/present/ui/UIImage.h"
#include "ui/toolkit/UIButton.h"

namespace lib::tarn::UI::Button {

void PressListener::Awake() {
  eng::UIButtonBase& button = RequireButton(GetObject());
  button_ = &button;
  pressListener_ = button.onPress.Add([this] { OnPressed(); });
  releaseListener_ = button.onRelease.Add([this] { OnReleased(); });
}

void PressListener::OnDestroy() {
  if (eng::UIButtonBase* button = button_.Get()) {
    button->onPress.Remove(pressListener_);
    button->onRelease.Remove(releaseListener_);
  }
}

eng::Color UIButtonColorTint::PressedColorOf(eng::Color resting) {
  // Resting (1, 0.5, 0) at alpha 0.4 gives (0.8, 0.4, 0) at alpha 1.
  return {resting.r * 0.8f, resting.g * 0.8f, resting.b * 0.8f, 1.0f};
}

// At start; or at the first press when that comes before the start.
void UIButtonColorTint::Remember() {
  // Reading the colour again on a later press could catch it halfway through a tween and make that
  // the resting colour.
  if (remembered_) return;
  remembered_ = true;
  if (!image) image = GetObject().GetComponent<eng::UIGraphic>();
  if (eng::UIGraphic* graphic = image.Get()) restingColor = graphic->GetColor();
  pressedColor = PressedColorOf(restingColor);
}

void UIButtonColorTint::TweenTo(eng::Color color) {
  eng::UIGraphic* graphic = image.Get();
  if (!graphic) return;
  // The running tween is dropped so that two never drive the same colour on a quick press and
  // release.
  tween_.Kill();
  tween_ = eng::DOColor(*graphic, color, scaleDuration);
}

void UIButtonColorTint::OnPressed() {
  Remember();
  pressed_ = true;
  TweenTo(pressedColor);
}

void UIButtonColorTint::OnReleased() {
  if (!pressed_) return;
  pressed_ = false;
  TweenTo(restingColor);
}

void UIButtonScale2::Remember() {
  if (remembered_) return;
  remembered_ = true;
  restingScale = GetTransform().LocalScale();
}

void UIButtonScale2::TweenTo(eng::Vec3 scale) {
  tween_.Kill();
  tween_ = eng::DOScale(GetTransform(), scale, scaleDuration);
}

void UIButtonScale2::OnPressed() {
  Remember();
  pressed_ = true;
  // minScale is the target scale itself, not a factor on restingScale.
  TweenTo({minScale, minScale, 1});
}

void UIButtonScale2::OnReleased() {
  if (!pressed_) return;
  pressed_ = false;
  TweenTo(restingScale);
}

}  // namespace lib::tarn::UI::Button
