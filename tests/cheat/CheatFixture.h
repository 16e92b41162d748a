#pragma once
// The real game with the developer tools (or without them), and the cheat panel driven through
// the real tap path: its fields typed into, its buttons tapped.
#include <string>

#include "app/game/Taps.h"
#include "engine/core/Log.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UIInputField.h"
#include "engine/present/ui/UIRect.h"
#include "services/cheat/UiButtonCheat.h"
#include "services/cheat/UiPopUpCheat.h"
#include "tests/capture/CaptureFixture.h"

namespace testing_cheat {

class CheatGameTest : public testing_capture::CaptureGameTest {
 protected:
  static nCheat::UiPopUpCheat& panel() { return *nCheat::UiPopUpCheat::gInstance; }
  // The gesture button, or null (a normal start has none).
  static nCheat::UiButtonCheat* CheatButton() {
    eng::Object* found = eng::GetWorld().Find("UiButtonCheat");
    return found ? found->GetComponent<nCheat::UiButtonCheat>() : nullptr;
  }
  // Opens the panel with the gesture: three presses, the third held.
  void OpenPanel() {
    for (int press = 0; press < 3; ++press) {
      Press();
      if (press < 2) Release(0.1f);
    }
    game_->StepSeconds(1.2f);
    Release(0.0f);
    game_->StepSeconds(0.5f);  // the show animation
  }
  void Press() {
    eng::UIInput::InjectPress(ButtonCentre());
    game_->Step();
  }
  void Release(float afterSeconds) {
    game_->StepSeconds(afterSeconds);
    eng::UIInput::InjectRelease(ButtonCentre());
    game_->Step();
  }
  static eng::Vec2 ButtonCentre() { return eng::UIInput::CenterOf(*CheatButton()->GetObject().GetComponent<eng::UIRect>()); }

  // Types `text` into a field as a player would (a tap on it, then the keys).
  void TypeInto(eng::UIInputField& field, const std::string& text) {
    ASSERT_TRUE(game_->TapButton(&field.GetObject()));
    field.SetValue("");
    eng::Input::QueueText(text);
    game_->Step();
    ASSERT_EQ(field.Value(), text);
  }
  // Taps an entry's button, then lets the panel and the board answer.
  void Click(const std::string& entry, float settleSeconds = 1.5f) {
    ASSERT_TRUE(panel().buttons.count(entry)) << entry;
    ASSERT_TRUE(game_->TapButton(panel().buttons.at(entry))) << entry << " is not on screen";
    game_->StepSeconds(settleSeconds);
  }
  bool PanelShown() { return nCheat::UiPopUpCheat::gInstance && panel().IsShow; }
};

}  // namespace testing_cheat
