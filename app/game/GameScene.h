#pragma once
// The game scene: camera, start-up, the board with its pool of tubes, the controllers, sound,
// effects, tutorials and the UI canvas. Front ends (window, headless, tests) all build this.
#include <filesystem>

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

// The switches a start chooses for the game scene (command line, developer build).
struct GameSwitches {
  // The capture build: the fixed 4 x 4 board for recording, no tutorials, no in-game music.
  bool captureBuild = false;
  // Developer tools: the capture keys (C: levels 1 to 10 as seen, S: screenshots of levels 501
  // to 1000). A normal start has none.
  bool devTools = false;
  // Where the capture keys write their pictures; empty: "Capture" in the player's data folder.
  std::filesystem::path captureDir;
};

struct GameScene {
  GameSwitches switches;  // chosen before the build, which keeps them
  eng::Camera* camera = nullptr;
  eng::Object* board = nullptr;
  nGameplay::TubeContainer* container = nullptr;  // the board in play (the capture grid in that build)
  nController::GameplayController* gameplay = nullptr;
  eng::Canvas* canvas = nullptr;
};

// Builds the game scene a piece per frame into the scene being loaded (a scene routine of the
// world: its objects wake together once the routine ends), filling in `scene` as it goes.
// `scene` must outlive the routine. With `startFlow` the game flow starts by itself (level 1
// for a new player, otherwise the menu); without it the caller loads levels. The scene is built
// for `scene.switches` (set them before).
eng::Routine BuildGameScene(GameScene& scene, bool startFlow = true);

}  // namespace game
