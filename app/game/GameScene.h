#pragma once
// The game scene: camera, start-up, the board with its pool of tubes, the controllers, sound,
// effects, tutorials and the UI canvas. Front ends (window, headless, tests) all build this.
#include "engine/core/Engine.h"

namespace eng {
class Camera;
class Canvas;
}  // namespace eng
namespace nGameplay {
class TubeContainer;
}
namespace nController {
class GameplayController;
}

namespace game {

struct GameScene {
  eng::Camera* camera = nullptr;
  eng::Object* board = nullptr;
  nGameplay::TubeContainer* container = nullptr;
  nController::GameplayController* gameplay = nullptr;
  eng::Canvas* canvas = nullptr;
};

// Builds the game scene a piece per frame into the scene being loaded (a scene routine of the
// world: its objects wake together once the routine ends), filling in `scene` as it goes.
// `scene` must outlive the routine. With `startFlow` the game flow starts by itself (level 1
// for a new player, otherwise the menu); without it the caller loads levels.
eng::Routine BuildGameScene(GameScene& scene, bool startFlow = true);

}  // namespace game
