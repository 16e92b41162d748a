#pragma once
// The blink a ball or a tube shows when a hint points at it: a looping pulse of its picture.
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/present/SpriteRenderer.h"

namespace nGameplay::nHint {

class Hint : public eng::Component {
 public:
  static constexpr float kBlinkSeconds = 0.35f;

  eng::SpriteRenderer* target = nullptr;  // the picture that blinks (the object's own if unset)

  void ShowHint();
  void HideHint();
  bool IsShowing() const { return tweenHint_.IsPlaying(); }

  void OnDisable() override { HideHint(); }
  void OnDestroy() override { tweenHint_.Kill(); }

 private:
  eng::SpriteRenderer* Target();
  eng::Tween tweenHint_;
};

}  // namespace nGameplay::nHint
