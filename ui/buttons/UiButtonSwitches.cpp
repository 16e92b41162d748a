/*
 * Ties the shared toggle to two saved values; each subclass supplies only its value and its
 * reported position.
 */
#include "ui/buttons/UiButtonSwitches.h"

#include "playerdata/PersistentData.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/buttons/ButtonArt.h"

namespace nUI::nButton {

using nController::PersistentData;

void UiButtonSwitch::OnEnable() {
  art::RepaintSettingFaces(GetObject());
  UIButtonToggle::OnEnable();
}

void UiButtonSwitch::OnClick() {
  // The base call comes first because the report needs the new state: a tap while on reports
  // "off".
  UIButtonToggle::OnClick();
  nTracker::TrackerLogEvent::TrackEventClickButton(Position(), GetCurrentState() ? "on" : "off");
}

lib::tarn::PersistentDataObject::PrefsValue<bool>& UiButtonSound::Switch() { return PersistentData::Sound(); }

lib::tarn::PersistentDataObject::PrefsValue<bool>& UiButtonVibration::Switch() { return PersistentData::Vibration(); }

}  // namespace nUI::nButton
