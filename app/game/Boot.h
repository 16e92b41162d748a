#pragma once
// The one way the game starts, for the executable, the tests, the benchmarks and the tools: the
// start-up order as named steps, each the place where its part of the game starts.
//
//   1. StartFrameworkHost      the data folder and settings store (the framework's host and
//                              binary store start here, before the first scene)
//   2. PrepareFrameworkLoop    the framework's event bus and frame-loop runners
//   3. StartServices           the outside services behind their seam (local stand-ins)
//   4. ShowLoadingScreen       the first scene: the loading screen (it settles the player's
//                              language as it is created) and the session count
//   5. LoadFirstScene          the game scene, loaded behind the loading screen a piece per
//                              frame: start-up (`Initialization`) with the scene, the board,
//                              screens and game flow, all waking together once it is built
//   6. StartLocationLookup     the country lookup, after the first scene
//   7. StartAdvertising        the advertising facade and the game's banner owner, once the
//                              game scene is up
//
// Boot returns at once, with the loading screen up: the game scene is complete a few frames
// later (IsGameSceneLoaded) and the loading screen gone about a second later; the game flow
// starts only once the scene is complete. HeadlessGame::WaitUntilLoaded steps there.
//
// ResetProcess puts every process-wide value back to where a fresh process has it, so a test
// fixture starts clean in one call.
#include <filesystem>
#include <functional>

#include "app/game/GameScene.h"
#include "platform/Services.h"

namespace game {

struct BootOptions {
  std::filesystem::path dataDir;  // empty: the default data folder
  bool startFlow = true;          // false: the caller loads levels itself
  // Install this process's outside services (the local stand-ins with `services`); off, the
  // services already installed stay (test doubles, or the defaults after ResetProcess).
  bool installServices = false;
  platform::LocalServiceOptions services;
  GameSwitches switches;  // capture build, developer tools (GameScene.h)
};

// The process's game scene: filled in as it builds, complete once IsGameSceneLoaded.
GameScene& Boot(const BootOptions& options);

void StartFrameworkHost(const BootOptions& options);
void PrepareFrameworkLoop();
void StartServices(const BootOptions& options);
void ShowLoadingScreen();
void LoadFirstScene(const BootOptions& options);
void StartLocationLookup();
void StartAdvertising();

GameScene& LoadedGameScene();
// The game scene is built and awake.
bool IsGameSceneLoaded();
// The loading screen is still up (filling, waiting for the scene, or fading out).
bool IsLoadingScreenShown();
// The game scene is built and the loading screen has gone: the first frame a player can tap.
bool IsLoaded();
// Runs `action` once IsLoaded (at once when it already is); objects it creates belong to the
// game scene.
void WhenLoaded(std::function<void()> action);

void ResetProcess();

}  // namespace game
