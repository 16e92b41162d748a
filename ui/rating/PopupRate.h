#pragma once
// The two star pages of the rating prompt.
//
// PopupRate1 (page 1): five stars to tap. A tap lights that many and, a second of real time
// later, rates with them (RateGameController::RateGame); another tap in that second starts the
// wait again with its count. Every time the page shows its stars are dark.
//
// PopupRate2 (page 2, feedback): shows the stars chosen on page 1 each time it shows; a tap only
// changes how many are lit (the count goes nowhere). Send opens the thank-you page.
#include <vector>

#include "engine/core/Engine.h"
#include "ui/rating/StarRateItem.h"

namespace nUI::nRating {

class PopupRate1 : public eng::Component {
 public:
  static constexpr float kSecondsBeforeRating = 1.0f;
  std::vector<StarRateItem*> stars;

  void Awake() override;
  void OnEnable() override { SetStar(0); }
  void SetStar(int count) { LightStars(stars, count); }
  void ClickStar(int count);

 private:
  eng::Routine RateLater(int count);
  eng::RoutineHandle pending_;
};

class PopupRate2 : public eng::Component {
 public:
  std::vector<StarRateItem*> stars;

  void Awake() override;
  void OnEnable() override;
  void SetStar(int count) { LightStars(stars, count); }
  void ClickStar(int count) { SetStar(count); }
  void ClickSend();
};

}  // namespace nUI::nRating
