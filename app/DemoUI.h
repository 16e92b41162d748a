#pragma once
// The demo's UI layer: a title in three scripts and a button that counts its clicks.
namespace eng {
class World;
}

namespace demo {

// Builds a canvas over the demo scene; needs an open display (the button's picture is made at
// the size it is shown at).
void BuildDemoUI(eng::World& world);

}  // namespace demo
