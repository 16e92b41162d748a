/*
 * Hands out one shared list of effect names, built on the first call and kept until the program
 * ends.
 */
#include "gameplay/content/GameEffects.h"

namespace nContent {

const std::vector<std::string>& GameEffects::Names() {
  static const std::vector<std::string> names = {
      effects::kPeng,           effects::kTubeConfetti,      effects::kTubeConfettiLarge, effects::kColorBurst,
      effects::kWinConfettiLeft, effects::kWinConfettiRight, effects::kBorderFlash,       effects::kBorderFlashSide,
  };
  return names;
}

}  // namespace nContent
