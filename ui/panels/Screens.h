#pragma once
// The game's screens on the UI canvas, in drawing order: the shared backdrop behind the menus
// (handed to the UI controller as bgUI), the in-game screen, the menu, the end-of-level screen,
// the settings and the skin shop. The canvas carries the UI controller already.
#include "engine/core/Object.h"

namespace nUI {

class UiIngame;
class UiMenu;
class UiEndgame;
class UiSetting;
namespace nPanel {
class UiSkin;
}

struct Screens {
  eng::Object* bgUI = nullptr;
  UiIngame* ingame = nullptr;
  UiMenu* menu = nullptr;
  UiEndgame* endgame = nullptr;
  UiSetting* setting = nullptr;
  nPanel::UiSkin* skin = nullptr;
};

Screens BuildScreens(eng::Object& canvas);

// The backdrop alone: a deep see-through gradient with soft glows, over the whole canvas,
// switched off until a menu shows it.
eng::Object& BuildBackdrop(eng::Object& canvas);

}  // namespace nUI
