#pragma once
// Taps the way a finger does, through the engine's input: autoplay and the headless harness use
// them, so everything they do goes through the game's real tap path.
namespace eng {
class Object;
}
namespace nGameplay {
class Tube;
}

namespace game {

// A tap in the middle of a tube's tap area.
void TapTube(const nGameplay::Tube& tube);
// A tap in the middle of a UI element on screen; false when it is not shown.
bool TapButton(const eng::Object* button);

}  // namespace game
