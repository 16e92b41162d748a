#pragma once
// 40 UI texts of the kind the game shows at once (level titles, button labels, counters, a
// hint paragraph) in Latin, Chinese, Japanese and Korean, on a canvas over the scene. Same
// shape as the frame benchmark's scene parts, so it can join that list.
#include <vector>

namespace eng {
class Camera;
class UIText;
class World;
}  // namespace eng

namespace bench {

std::vector<eng::UIText*> AddUITexts(eng::World& world, const eng::Camera& camera, int count);

}  // namespace bench
