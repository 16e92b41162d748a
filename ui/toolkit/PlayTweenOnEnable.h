#pragma once
// PlayTweenOnEnable: plays the tween animations of one id below its object from their start
// each time the object becomes active (a badge that pops in whenever its screen opens).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/toolkit/TweenAnimation.h"

namespace lib::tarn::UI::Tween {

class PlayTweenOnEnable : public eng::Component {
 public:
  std::string tweenId;

  // The first time: collect and build every animation below (inactive ones included), kept
  // after completing so each activation can replay it. Then restart and play those of tweenId.
  void OnEnable() override;

  const std::vector<eng::Ref<TweenAnimation>>& Collected() const { return tweens_; }

 private:
  std::vector<eng::Ref<TweenAnimation>> tweens_;
  bool collected_ = false;
};

}  // namespace lib::tarn::UI::Tween
