/*
 * Plays a set of tween animations together and reports one completion. InitTween collects and
 * configures them, then hooks the completion event of the one that ends last; Play restarts them
 * all, and that event leads to the stored callback. The hook captures this object, so it is
 * removed on destruction and before another animation is chosen.
 */
#include "ui/toolkit/UITweenManager2.h"

#include <utility>

namespace lib::tarn::UI::Tween {
namespace {

// Delay 0.2 with duration 0.5 ends at 0.7, after delay 0 with duration 0.6. Loops don't count,
// because InitTween sets them to one run.
float EndTime(const TweenAnimation& animation) { return animation.Delay() + animation.Duration(); }

}  // namespace

UITweenManager2::~UITweenManager2() { DetachFromLongest(); }

void UITweenManager2::DetachFromLongest() {
  // A listener id of 0 means nothing is hooked.
  if (TweenAnimation* longest = longestTween.Get(); longest && completionListener_)
    longest->onComplete.Remove(completionListener_);
  completionListener_ = 0;
  longestTween.Reset();
}

void UITweenManager2::InitTween(eng::Object& parentObject, const std::string& id) {
  DetachFromLongest();
  parent = &parentObject;
  tweenId = id;
  tweens.clear();
  for (TweenAnimation* animation : parentObject.GetComponentsInChildren<TweenAnimation>(true)) {
    // Written as a negated comparison, the duration test also rejects NaN.
    if (!animation->IsActiveFlag() || !(animation->Duration() > 0) || animation->Id() != id) continue;
    animation->Kill();  // built with other settings, perhaps: the group builds it anew
    animation->autoCreate = false;
    animation->autoPlay = false;
    animation->autoKill = false;
    animation->record.loops = 1;
    animation->unscaledTime = true;
    tweens.emplace_back(animation);
  }
  AttachToLongest();
}

void UITweenManager2::AttachToLongest() {
  DetachFromLongest();
  TweenAnimation* longest = nullptr;
  for (auto& ref : tweens) {
    TweenAnimation* animation = ref.Get();
    // The strict comparison keeps the first of equals: end times 0.5, 0.8, 0.8 pick the second
    // animation.
    if (animation && (!longest || EndTime(*animation) > EndTime(*longest))) longest = animation;
  }
  if (!longest) return;
  longestTween = longest;
  longest->onComplete.Clear();
  completionListener_ = longest->onComplete.Add([this] { Completed(); });
}

void UITweenManager2::Completed() {
  // A copy: the callback may start this group again and replace onPlayComplete.
  const auto done = onPlayComplete;
  if (done) done();
}

void UITweenManager2::Play(std::function<void()> onDone) {
  // Animations destroyed since InitTween drop out; if the longest went, the next one ends the group.
  std::erase_if(tweens, [](const eng::Ref<TweenAnimation>& ref) { return ref.IsGone(); });
  if (longestTween.IsGone()) AttachToLongest();
  // An empty group calls onDone directly and leaves onPlayComplete as it was.
  if (tweens.empty()) {
    if (onDone) onDone();
    return;
  }
  onPlayComplete = std::move(onDone);
  StopAllTween();
  for (auto& ref : tweens)
    if (TweenAnimation* animation = ref.Get()) {
      // Does nothing when the tween of an earlier run is still alive; Restart then takes that one
      // back to its start.
      animation->CreateTween();
      animation->Restart();
      animation->Play();
    }
}

void UITweenManager2::StopAllTween() {
  for (auto& ref : tweens)
    if (TweenAnimation* animation = ref.Get()) animation->Pause();
}

}  // namespace lib::tarn::UI::Tween
