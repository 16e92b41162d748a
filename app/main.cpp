// Tube Sort. Display flags: --headless, --frames N, --capture FILE, --width W, --height H
// (engine/present/Application.h). Game flags: --data-dir DIR, --level FILE, --autoplay N,
// --demo, --services FILE, --capture-build, --dev, --capture-dir DIR, --list-notifications
// (app/game/GameOptions.h). `tubesort --help` lists them all.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "DemoScene.h"
#include "app/game/GameApp.h"
#include "app/game/GameCommandLine.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/present/Application.h"
#include "gameplay/content/GameIdentity.h"
#ifndef __EMSCRIPTEN__
#include "platform/desktop/LibnotifyNotifier.h"
#endif

int main(int argc, char** argv) {
  nContent::UseGameIdentity();  // before any variable is read or any file opens
  game::LaunchOptions launch;
  const eng::CommandLine::MainAnswer answer = game::ReadGameCommandLine(argc, argv, launch);
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.err.c_str(), stderr);
  if (answer.exitStatus) return *answer.exitStatus;
  eng::AppOptions& appOptions = launch.app;
  const game::GameOptions& options = launch.game;
  if (options.listNotifications) return game::ListNotifications(options);

  if (options.autoplay > 0 && appOptions.frames < 0) appOptions.frames = game::kUnlimitedFrames;
  eng::Application app(appOptions);
  if (!app.Open()) return eng::CommandLine::kExitFailure;
  int exitCode = 0;
  if (options.demo) {
    demo::BuildDemoScene(eng::GetWorld());
    exitCode = app.Run();
  } else {
    std::shared_ptr<platform::DesktopNotifier> desktopNotifier;
#ifndef __EMSCRIPTEN__
    desktopNotifier = std::make_shared<platform::LibnotifyNotifier>("Tube Sort");
#endif
    exitCode = game::RunGame(app, options, std::move(desktopNotifier));
  }
  // Tear the scene down while the game's static data still exists: components let go of it.
  eng::Engine::Reset();
  return exitCode;
}
