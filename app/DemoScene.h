#pragma once
// A small scene that exercises the presentation layer: glass tubes holding glossy balls over
// a gradient background, a camera zoom on start, and balls that hop when tapped.
namespace eng {
class World;
}

namespace demo {

// Builds the scene into the world's active scene; needs an open display (pictures are made at
// the size they are shown at).
void BuildDemoScene(eng::World& world);

}  // namespace demo
