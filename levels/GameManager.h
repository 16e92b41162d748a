#pragma once
// Build switches of the game scene.
#include <optional>

#include "levels/format/LevelFormat.h"
#include "ui/toolkit/Singleton.h"

namespace nController {

class GameManager : public lib::tarn::sSingleton<GameManager> {
 public:
  // Capture build: a fixed 4 x 4 board for recording, no tutorials, no in-game music.
  bool isBuildCreative = false;
  // Developer start (--dev, or a build with TUBESORT_DEV): the capture keys and the developer
  // panels exist only then; a normal start has none of them.
  bool isDevTools = false;
  bool isLoadBackground = false;
  std::optional<nDataConfig::LevelData> currentLevelData;
};

}  // namespace nController
