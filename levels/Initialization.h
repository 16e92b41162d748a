#pragma once
// The game's entry: created with the first scene, it loads the level maps, the item catalogues
// and the player's data before anything else of the game runs. Once per process.
#include "engine/core/Engine.h"

namespace nController {

class Initialization : public eng::Component {
 public:
  static inline bool init = false;

  void Awake() override { Run(); }
  // The start-up sequence itself (also callable without a scene object, e.g. by tools).
  static void Run();
};

}  // namespace nController
