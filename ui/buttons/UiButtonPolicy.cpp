/*
 * Reports a tap before opening the page, and on becoming active repaints its face if the canvas
 * scale has changed since it was last painted.
 */
#include "ui/buttons/UiButtonPolicy.h"

#include "framework/host/PellarSettings.h"
#include "services/OutsidePage.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/buttons/ButtonArt.h"

namespace nUI::nButton {

void UiButtonPolicy::OnEnable() { art::RepaintSettingFaces(GetObject()); }

void UiButtonPolicy::Click() {
  nTracker::TrackerLogEvent::TrackEventClickButton("setting_privacy_policy", "");
  nController::OpenOutsidePage(Vantor::PellarSettings::PrivacyUrl(), "privacy policy");
}

}  // namespace nUI::nButton
