#pragma once
// The settings screen: Back, a card with the language button's place and the places of the
// sound, vibration, rate and privacy buttons (their buttons come from other parts of the game),
// and the version text under the card. It says what was tapped through its signal; the game
// flow decides what follows.
#include "engine/core/Signal.h"
#include "ui/panels/PanelUI.h"

namespace nUI {

class UiSetting : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiSetting* gInstance = nullptr;

  eng::Object* btnBack = nullptr;        // named "BtnBack"
  eng::Object* languageSlot = nullptr;   // the language button goes here
  eng::Object* soundSlot = nullptr;
  eng::Object* vibrationSlot = nullptr;
  eng::Object* rateSlot = nullptr;
  eng::Object* privacySlot = nullptr;
  eng::Object* txtVersion = nullptr;     // carries nText::UiTextVersion

  eng::Signal<> onClickBack;

  std::optional<nUIState> ScreenState() const override { return nUIState::Setting; }
  void OnDestroy() override;
  void ClickBack() { onClickBack.Raise(); }

 protected:
  void Build() override;
};

}  // namespace nUI
