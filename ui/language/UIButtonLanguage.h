#pragma once
// The settings' language button: shows the player's language by its name and opens the
// language pop-up (the click is reported as "setting_language").
//
//   nLocalization::BuildLanguageButton(setting->languageSlot);  // fills the settings' holder
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "ui/toolkit/UIButton.h"

namespace nLocalization {

class UIButtonLanguage : public lib::tarn::UI::Button::UIButton {
 public:
  void Awake() override;
  // Paints the button again when the window has changed its scale since it was last shown.
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  void OnClick() override;

 private:
  void ShowLanguageName();

  eng::Subscription languageChanged_;
};

// Builds the button filling `parent` (the settings' holder for it).
UIButtonLanguage& BuildLanguageButton(eng::Object& parent);

}  // namespace nLocalization
