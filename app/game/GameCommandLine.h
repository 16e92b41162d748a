#pragma once
// The game's command line: the display flags (eng::AppOptions) and the game's own flags
// (GameOptions) under their sections, with the note on exit statuses. `tubesort --help` prints it.
#include "engine/core/CommandLine.h"
#include "engine/present/Application.h"
#include "app/game/GameOptions.h"

namespace game {

struct LaunchOptions {
  eng::AppOptions app;
  GameOptions game;
};

// Reads main()'s arguments into `options` and answers what main() prints and returns: --help
// is status 0 with the usage for stdout; an unknown flag, a bad value or flags that do not go
// together are kExitUsage with the error line and the usage for stderr; nothing (the game
// runs) otherwise. Prints nothing itself.
eng::CommandLine::MainAnswer ReadGameCommandLine(int argc, const char* const* argv, LaunchOptions& options);

}  // namespace game
