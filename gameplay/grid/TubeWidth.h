#pragma once
// Width in world units of the tube skin in use; the board's column spacing follows it.

namespace nGrid {

constexpr float kDefaultTubeWidth = 1.47f;

float UsingTubeWidth();

}  // namespace nGrid
