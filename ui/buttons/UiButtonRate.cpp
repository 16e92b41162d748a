/*
 * Reports a tap, then opens the rating prompt; whether the button shows at all is decided each
 * time it becomes active.
 */
#include "ui/buttons/UiButtonRate.h"

#include "services/RateGameController.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/buttons/ButtonArt.h"

namespace nUI::nButton {

using nController::RateGameController;

void UiButtonRate::OnEnable() {
  if (!RateGameController::rateGameEnable || RateGameController::IsRateGame()) {
    // Nothing here turns the object back on.
    GetObject().SetActive(false);
    return;
  }
  art::RepaintSettingFaces(GetObject());
}

void UiButtonRate::Click() {
  nTracker::TrackerLogEvent::TrackEventClickButton("setting_rate", "");
  RateGameController::ShowRateGame();
}

}  // namespace nUI::nButton
