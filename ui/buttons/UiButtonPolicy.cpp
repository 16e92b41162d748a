#include "ui/buttons/UiButtonPolicy.h"

#include "engine/present/ui/UIButtonBase.h"
#include "framework/host/PellarSettings.h"
#include "services/OutsidePage.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/buttons/ButtonArt.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

void UiButtonPolicy::Awake() {
  listener_ = lib::tarn::UI::Button::RequireButton(GetObject()).onClick.Add([this] { Click(); });
}

void UiButtonPolicy::OnEnable() { art::RepaintSettingFaces(GetObject()); }

void UiButtonPolicy::OnDestroy() {
  if (auto* button = GetObject().GetComponent<eng::UIButtonBase>()) button->onClick.Remove(listener_);
}

void UiButtonPolicy::Click() {
  nTracker::TrackerLogEvent::TrackEventClickButton("setting_privacy_policy", "");
  nController::OpenOutsidePage(Vantor::PellarSettings::PrivacyUrl(), "privacy policy");
}

}  // namespace nUI::nButton
