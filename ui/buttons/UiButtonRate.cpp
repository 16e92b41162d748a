#include "ui/buttons/UiButtonRate.h"

#include "engine/present/ui/UIButtonBase.h"
#include "services/RateGameController.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/buttons/ButtonArt.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

using nController::RateGameController;

void UiButtonRate::Awake() {
  listener_ = lib::tarn::UI::Button::RequireButton(GetObject()).onClick.Add([this] { Click(); });
}

void UiButtonRate::OnEnable() {
  if (!RateGameController::rateGameEnable || RateGameController::IsRateGame()) {
    GetObject().SetActive(false);
    return;
  }
  art::RepaintSettingFaces(GetObject());
}

void UiButtonRate::OnDestroy() {
  if (auto* button = GetObject().GetComponent<eng::UIButtonBase>()) button->onClick.Remove(listener_);
}

void UiButtonRate::Click() {
  nTracker::TrackerLogEvent::TrackEventClickButton("setting_rate", "");
  RateGameController::ShowRateGame();
}

}  // namespace nUI::nButton
