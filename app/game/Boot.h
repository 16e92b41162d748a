#pragma once
// The one way the game starts, for the executable, the tests, the benchmarks and the tools: the
// start-up order as named steps, each the place where its part of the game starts.
//
//   1. StartFrameworkHost      the data folder and settings store (the framework's host and
//                              binary store start here, before the first scene)
//   2. PrepareFrameworkLoop    the framework's event bus and frame-loop runners
//   3. StartServices           the outside services behind their seam (local stand-ins)
//   4. ShowLoadingScreen       the first scene's loading screen
//   5. BuildFirstScene         the game scene: start-up (`Initialization`) with the scene, the
//                              board, screens and game flow
//   6. StartLocationLookup     the country lookup, after the first scene
//
// ResetProcess puts every process-wide value back to where a fresh process has it, so a test
// fixture starts clean in one call.
#include <filesystem>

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
};

GameScene Boot(const BootOptions& options);

void StartFrameworkHost(const BootOptions& options);
void PrepareFrameworkLoop();
void StartServices(const BootOptions& options);
void ShowLoadingScreen();
GameScene BuildFirstScene(const BootOptions& options);
void StartLocationLookup();

void ResetProcess();

}  // namespace game
