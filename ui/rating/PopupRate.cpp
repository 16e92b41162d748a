/*
 * Connects the stars of both pages to their taps and passes the results to RateGameController:
 * page 1 through a delayed, restartable routine, page 2 by reading the chosen count back.
 */
#include "ui/rating/PopupRate.h"

#include "services/RateGameController.h"

namespace nUI::nRating {

using nController::RateGameController;

void PopupRate1::Awake() {
  // Stars assigned beforehand are kept as they are, and no tap handler is connected here.
  if (stars.empty()) stars = CollectStars(GetObject(), [this](int count) { ClickStar(count); });
}

void PopupRate1::ClickStar(int count) {
  SetStar(count);
  StopRoutine(pending_);
  pending_ = StartRoutine(RateLater(count));
}

// Real time: scaled time stands still while the prompt is open.
eng::Routine PopupRate1::RateLater(int count) {
  co_await eng::WaitRealSeconds(kSecondsBeforeRating);
  RateGameController::RateGame(count);
}

void PopupRate2::Awake() {
  if (stars.empty()) stars = CollectStars(GetObject(), [this](int count) { ClickStar(count); });
}

void PopupRate2::OnEnable() { SetStar(RateGameController::ChosenStars()); }

void PopupRate2::ClickSend() { RateGameController::ShowPopup(3); }

}  // namespace nUI::nRating
