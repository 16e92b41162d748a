#pragma once
// Puts the booster and setting buttons into the holders the screens keep for them:
//
//   BuildBoosterButtons(ingame);   // undo and add tube in the bottom bar's slots, the hide button
//   BuildSettingButtons(setting);  // sound, vibration, rate and privacy on the settings card
//
// Call them once the screens have built their content (after the screens wake).
namespace nUI {
class UiIngame;
class UiSetting;
}  // namespace nUI

namespace nUI::nButton {

class UiButtonAddTube;
class UiButtonUndo;
class UIButtonHideUI;

struct BoosterButtons {
  UiButtonUndo* undo = nullptr;
  UiButtonAddTube* addTube = nullptr;
  // Five quick taps on the level title hide the bars and the title, five more show them.
  UIButtonHideUI* hideUI = nullptr;
};

BoosterButtons BuildBoosterButtons(UiIngame& ingame);
void BuildSettingButtons(UiSetting& setting);

}  // namespace nUI::nButton
