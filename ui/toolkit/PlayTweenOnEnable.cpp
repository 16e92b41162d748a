#include "ui/toolkit/PlayTweenOnEnable.h"

namespace lib::tarn::UI::Tween {

void PlayTweenOnEnable::OnEnable() {
  if (!collected_) {
    collected_ = true;
    for (TweenAnimation* animation : GetObject().GetComponentsInChildren<TweenAnimation>(true)) {
      // A tween that let itself go after its first run could not be replayed from its start.
      animation->autoKill = false;
      animation->Handle().SetAutoKill(false);  // already built by its own start, perhaps
      animation->CreateTween();
      tweens_.emplace_back(animation);
    }
  }
  for (auto& ref : tweens_) {
    TweenAnimation* animation = ref.Get();
    if (!animation || animation->Id() != tweenId) continue;
    animation->Restart();
    animation->Play();
  }
}

}  // namespace lib::tarn::UI::Tween
