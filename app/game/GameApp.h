#pragma once
// The game's front end over an open application: data folder, the game scene, and the
// chosen mode (normal play, one level record, autoplay).
#include <memory>

#include "app/game/GameOptions.h"
#include "engine/present/Application.h"
#include "platform/local/DesktopNotifier.h"

namespace game {

constexpr int kUnlimitedFrames = 1 << 30;

// Runs the game until it quits; the process exit code.
// `desktopNotifier` shows the reminders that fall due while the game is in the background,
// when a window is open; null: none is shown.
int RunGame(eng::Application& app, const GameOptions& options,
            std::shared_ptr<platform::DesktopNotifier> desktopNotifier = nullptr);

// --list-notifications: prints the reminders kept in the data folder's settings store, without
// opening a window or creating anything there; the process exit code.
int ListNotifications(const GameOptions& options);

}  // namespace game
