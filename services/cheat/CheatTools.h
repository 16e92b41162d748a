#pragma once
// The cheat tools of a developer start: the panel (on the pop-up canvas), its secret button over
// the in-game screen's level title, and the keyboard shortcuts. A normal start builds none.
#include "engine/core/Object.h"

namespace nUI {
class UiIngame;
}

namespace nCheat {

class CheatSystem;
class UiButtonCheat;
class UiPopUpCheat;

struct CheatTools {
  UiPopUpCheat* panel = nullptr;
  CheatSystem* keys = nullptr;
  UiButtonCheat* button = nullptr;  // set by AddCheatButton
};

// The panel and the shortcuts; `screens` is the canvas of the game's screens.
CheatTools BuildCheatTools(eng::World& world, eng::Object& screens);

// The invisible gesture button over the in-game screen's level title (once the screen has
// built its content).
UiButtonCheat& AddCheatButton(nUI::UiIngame& ingame);

}  // namespace nCheat
