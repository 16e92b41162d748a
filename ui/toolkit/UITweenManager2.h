#pragma once
// UITweenManager2: the tween animations of one id below a parent, played as one unit — a
// panel's show or hide animation. The group is complete when its longest animation is.
//
//   UITweenManager2 show;
//   show.InitTween(panelObject, "show");
//   show.Play([this] { OnShowDone(); });   // at once when nothing was collected
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/toolkit/TweenAnimation.h"

namespace lib::tarn::UI::Tween {

class UITweenManager2 {
 public:
  UITweenManager2() = default;
  UITweenManager2(eng::Object& parent, const std::string& id) { InitTween(parent, id); }
  ~UITweenManager2();
  UITweenManager2(const UITweenManager2&) = delete;
  UITweenManager2& operator=(const UITweenManager2&) = delete;

  eng::Ref<eng::Object> parent;
  std::vector<eng::Ref<TweenAnimation>> tweens;
  eng::Ref<TweenAnimation> longestTween;  // the one that ends last
  std::string tweenId;
  std::function<void()> onPlayComplete;

  // Collects every animation below `parent` (inactive ones included) that is active, lasts
  // more than 0 s and has this id; each is set to be built and played only by the group, to
  // stay after completing, to run once and on real time. The one with the largest delay +
  // duration (the first of equal ones) has its completion event replaced by the group's.
  void InitTween(eng::Object& parent, const std::string& id);
  // Keeps `onDone` as onPlayComplete and plays every collected animation from its start; with
  // nothing collected, calls `onDone` at once.
  void Play(std::function<void()> onDone);
  // Pauses every collected animation.
  void StopAllTween();

  bool IsEmpty() const { return tweens.empty(); }

 private:
  void AttachToLongest();
  void DetachFromLongest();
  void Completed();

  int completionListener_ = 0;
};

}  // namespace lib::tarn::UI::Tween
