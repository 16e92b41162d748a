// Tube Sort. Display flags: --headless, --frames N, --capture FILE, --width W, --height H.
// Game flags: --data-dir DIR, --level FILE, --autoplay N, --demo (see app/game/GameOptions.h).
#include <cstdio>

#include "DemoScene.h"
#include "app/game/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/present/Application.h"
#include "engine/present/Display.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
  const game::GameOptions options = game::GameOptions::FromArgs(argc, argv);
  if (!options.valid) {
    std::fprintf(stderr, "tubesort: %s\n", options.error.c_str());
    return 2;
  }
  eng::AppOptions appOptions = eng::AppOptions::FromArgs(argc, argv);
  if (options.autoplay > 0 && appOptions.frames < 0) appOptions.frames = game::kUnlimitedFrames;
  eng::Application app(appOptions);
  if (!app.Open()) return 1;
  // This build's outside services: the local stand-ins, which may start the browser only when
  // a player sits at a window.
  platform::LocalServiceOptions services;
  services.allowBrowser = !eng::Display::IsHeadless();
  services.screenDpi = eng::Display::Dpi();
  platform::Services::Install(platform::MakeLocalServices(services));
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
