// Tube Sort. Display flags: --headless, --frames N, --capture FILE, --width W, --height H.
// Game flags: --data-dir DIR, --level FILE, --autoplay N, --demo (see app/game/GameOptions.h).
#include <cstdio>

#include "DemoScene.h"
#include "app/game/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/present/Application.h"
#include "gameplay/content/GameIdentity.h"

int main(int argc, char** argv) {
  nContent::UseGameIdentity();  // before any variable is read or any file opens
  const game::GameOptions options = game::GameOptions::FromArgs(argc, argv);
  if (!options.valid) {
    std::fprintf(stderr, "tubesort: %s\n", options.error.c_str());
    return 2;
  }
  eng::AppOptions appOptions = eng::AppOptions::FromArgs(argc, argv);
  if (options.autoplay > 0 && appOptions.frames < 0) appOptions.frames = game::kUnlimitedFrames;
  eng::Application app(appOptions);
  if (!app.Open()) return 1;
  int exitCode = 0;
  if (options.demo) {
    demo::BuildDemoScene(eng::GetWorld());
    exitCode = app.Run();
  } else {
    exitCode = game::RunGame(app, options);
  }
  // Tear the scene down while the game's static data still exists: components let go of it.
  eng::Engine::Reset();
  return exitCode;
}
