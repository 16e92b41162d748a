/*
 * Fills the holders of two screens with working buttons. The art helpers build the objects and
 * pictures, then a behaviour component goes on the same object and is handed the parts it drives.
 * The holders are read from the screens' fields at the time of the call, so they must exist by
 * then; a missing one leaves out its own button and the others are still built. Only the booster
 * build hands its behaviours back, and those pointers can be null.
 */
#include "ui/buttons/BuildButtons.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "ui/buttons/ButtonArt.h"
#include "ui/buttons/UIButtonHideUI.h"
#include "ui/buttons/UiButtonAddTube.h"
#include "ui/buttons/UiButtonPolicy.h"
#include "ui/buttons/UiButtonRate.h"
#include "ui/buttons/UiButtonSwitches.h"
#include "ui/buttons/UiButtonUndo.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiSetting.h"

namespace nUI::nButton {
namespace {

using nPanelArt::kBlue;
using nPanelArt::kGreen;

// The slot's dashed frame and faint picture of what it holds give way to the button.
void FillSlot(eng::Object& slot) {
  // A slot may lack either part; only those found are hidden.
  for (const char* part : {"Frame", "Placeholder"})
    if (eng::Object* object = slot.FindChild(part)) object->SetActive(false);
}

template <class Button>
Button* AddBooster(eng::Object* slot, const char* name, eng::Color tint, const char* icon) {
  // A missing slot is logged and gives null, so the caller has to check the result before using
  // it.
  if (!slot) {
    eng::Log::Error(std::string("The in-game screen has no slot for ") + name);
    return nullptr;
  }
  FillSlot(*slot);
  const art::BoosterParts parts = art::BuildBoosterArt(*slot, name, tint, icon);
  auto& button = parts.button->AddComponent<Button>();
  // Refresh() draws through these parts, and ShowBooster skips null ones, so a refresh before this
  // line would change nothing on screen.
  button.art = parts;
  return &button;
}

UIButtonHideUI* AddHideButton(UiIngame& ingame) {
  // Unlike a missing booster slot, a missing pill or interface group gives null without a log
  // line.
  eng::Object* pill = ingame.panelGroup ? ingame.panelGroup->FindChild("LevelPill") : nullptr;
  if (!pill || !ingame.uiGroup) return nullptr;
  auto& area = pill->GetWorld().CreateObject("BtnHideUI", pill);
  eng::RequireRect(area).Stretch();
  area.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  auto& button = area.AddComponent<UIButtonHideUI>();
  // The pill's parts join the group, not the pill itself: the tap area is the pill's child, and
  // hiding the pill would take away the place to tap to bring everything back.
  for (const char* path : {"Tray", "TxtLevel"})
    if (eng::Object* part = pill->FindChild(path)) button.toggleGroup.emplace_back(part);
  for (const char* path : {"TopLeft", "TopRight", "BottomBar"})
    if (eng::Object* part = ingame.uiGroup->FindChild(path)) button.toggleGroup.emplace_back(part);
  return &button;
}

// Both faces carry the same label; the look and the icon tell the two states apart.
template <class Switch>
void AddSwitch(eng::Object* holder, const char* name, const char* onIcon, const char* offIcon, const char* labelKey) {
  if (!holder) return;
  eng::Object& button = art::BuildSettingButton(*holder, name);
  eng::Object& on = art::AddSettingFace(button, "On", art::OnLook(), onIcon, labelKey);
  eng::Object& off = art::AddSettingFace(button, "Off", art::OffLook(), offIcon, labelKey);
  auto& toggle = button.AddComponent<Switch>();
  toggle.activeGroup = &on;
  toggle.deactiveGroup = &off;
}

// A button with a single face: its behaviour changes nothing in the art, so it is handed no parts.
template <class Button>
void AddPlain(eng::Object* holder, const char* name, const art::SettingLook& look, const char* icon, const char* labelKey) {
  if (!holder) return;
  eng::Object& button = art::BuildSettingButton(*holder, name);
  art::AddSettingFace(button, "Face", look, icon, labelKey);
  button.AddComponent<Button>();
}

}  // namespace

BoosterButtons BuildBoosterButtons(UiIngame& ingame) {
  BoosterButtons buttons;
  buttons.undo = AddBooster<UiButtonUndo>(ingame.slotUndo, "BtnUndo", kBlue, "icon_undo");
  buttons.addTube = AddBooster<UiButtonAddTube>(ingame.slotAddTube, "BtnAddTube", kGreen, "icon_addtube");
  buttons.hideUI = AddHideButton(ingame);
  return buttons;
}

void BuildSettingButtons(UiSetting& setting) {
  AddSwitch<UiButtonSound>(setting.soundSlot, "BtnSound", "icon_sound", "icon_mute", "Setting.Sound");
  AddSwitch<UiButtonVibration>(setting.vibrationSlot, "BtnVibration", "icon_vibrate", "icon_novibrate", "Setting.Vibration");
  AddPlain<UiButtonRate>(setting.rateSlot, "BtnRate", art::RateLook(), "icon_star", "Setting.Rate");
  AddPlain<UiButtonPolicy>(setting.privacySlot, "BtnPrivacy", art::NeutralLook(), "icon_shield", "Setting.Privacy");
}

}  // namespace nUI::nButton
