/*
 * Blinks a sprite by looping its alpha on a tween that is built when none is active and otherwise
 * restarted. Hiding rewinds the tween and sets the colour back to white; without an active tween
 * it does nothing.
 */
#include "gameplay/hint/Hint.h"

namespace nGameplay::nHint {

eng::SpriteRenderer* Hint::Target() {
  if (!target) target = GetObject().GetComponentInChildren<eng::SpriteRenderer>(true);
  return target;
}

void Hint::ShowHint() {
  eng::SpriteRenderer* sprite = Target();
  if (!sprite) return;
  if (!tweenHint_.IsActive()) {
    // The callback goes through a Ref and skips its step when that yields null.
    eng::Ref<eng::SpriteRenderer> ref(sprite);
    tweenHint_ = eng::TweenSystem::Instance()
                     .Progress(
                         [ref](float t) {
                           // Alpha runs from 1 at t = 0 down to 0.45 at t = 1.
                           if (auto* s = ref.Get()) s->SetColor({1, 1, 1, 1.0f - 0.55f * t});
                         },
                         kBlinkSeconds)
                     .SetEase(eng::Ease::InOutSine)
                     .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo)
                     .SetAutoKill(false)
                     .SetTarget(sprite);
  }
  tweenHint_.Restart();
  tweenHint_.Play();
}

void Hint::HideHint() {
  if (!tweenHint_.IsActive()) return;
  tweenHint_.Rewind();  // back to the start, paused
  if (target) target->SetColor(eng::Color::White());
}

}  // namespace nGameplay::nHint
