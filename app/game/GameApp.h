#pragma once
// The game's front end over an open application: data folder, the game scene, and the
// chosen mode (normal play, one level record, autoplay).
#include "app/game/GameOptions.h"
#include "engine/present/Application.h"

namespace game {

constexpr int kUnlimitedFrames = 1 << 30;

// Runs the game until it quits; the process exit code.
int RunGame(eng::Application& app, const GameOptions& options);

}  // namespace game
