#pragma once
// The game's particle effects, JSON assets under assets/Effects/ read by the engine's particle
// settings (eng::ParticleSystem::LoadSettings with one of these names):
//
//   "Effects/peng"                 a small ring of soft sparks (a ball lands)
//   "Effects/tube_confetti"        confetti shooting up out of a short tube
//   "Effects/tube_confetti_large"  the same, bigger and higher, for tall tubes
//   "Effects/color_burst"          soft dots bursting outwards; tint its start colour
//   "Effects/win_confetti_left"    a confetti cannon for the bottom-left corner, aimed up-right
//   "Effects/win_confetti_right"   its mirror for the bottom-right corner
//   "Effects/border_flash"         one glowing bar; set its start-size X multiplier to the
//                                  length to cover (e.g. the visible width + 2)
//   "Effects/border_flash_side"    the same bar turned upright, for the sides
#include <string>
#include <vector>

namespace nContent {

namespace effects {
constexpr const char* kPeng = "Effects/peng";
constexpr const char* kTubeConfetti = "Effects/tube_confetti";
constexpr const char* kTubeConfettiLarge = "Effects/tube_confetti_large";
constexpr const char* kColorBurst = "Effects/color_burst";
constexpr const char* kWinConfettiLeft = "Effects/win_confetti_left";
constexpr const char* kWinConfettiRight = "Effects/win_confetti_right";
constexpr const char* kBorderFlash = "Effects/border_flash";
constexpr const char* kBorderFlashSide = "Effects/border_flash_side";
}  // namespace effects

class GameEffects {
 public:
  // Every effect above, in the order listed.
  static const std::vector<std::string>& Names();
};

}  // namespace nContent
