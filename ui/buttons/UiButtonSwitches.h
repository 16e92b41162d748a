#pragma once
// The settings' sound and vibration switches: a tap flips the persisted switch ("Sound",
// "Vibration"), shows the face of the new state and reports the click ("setting_sound" or
// "setting_vibration" with "on" or "off", the state after the tap). Storing Sound mutes or
// unmutes the game at once (its sound controller follows the value); Vibration is read at each
// pulse. Taps pass the toggle's click throttle.
#include "playerdata/PrefsValue.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

class UiButtonSwitch : public lib::tarn::UI::Button::UIButtonToggle {
 public:
  bool GetCurrentState() override { return Switch().Value(); }
  void InverseState() override { Switch().Value(!Switch().Value()); }
  // Paints the faces again when the window has changed its scale since they were last shown.
  void OnEnable() override;

 protected:
  void OnClick() override;
  virtual lib::tarn::PersistentDataObject::PrefsValue<bool>& Switch() = 0;
  // The position reported with the click.
  virtual const char* Position() const = 0;
};

class UiButtonSound : public UiButtonSwitch {
 protected:
  lib::tarn::PersistentDataObject::PrefsValue<bool>& Switch() override;
  const char* Position() const override { return "setting_sound"; }
};

class UiButtonVibration : public UiButtonSwitch {
 protected:
  lib::tarn::PersistentDataObject::PrefsValue<bool>& Switch() override;
  const char* Position() const override { return "setting_vibration"; }
};

}  // namespace nUI::nButton
