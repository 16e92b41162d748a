/*
 * Ties a component's enabled state to the game loop, joining the runners its flags choose and
 * leaving them again before OnDisabled runs.
 */
#include "framework/host/GameUnit.h"

namespace Vantor {

void GameUnit::OnEnable() {
  Register();
  OnEnabled();
}

void GameUnit::OnDisable() {
  UnRegister();
  OnDisabled();
}

void GameUnit::Register() {
  if (HasFlag(gameLoop, GameLoopType::Frame)) GameLoop::Register(this, [this] { OnFrame(); }, LoopTiming::PreFrame);
  if (HasFlag(gameLoop, GameLoopType::LateFrame))
    GameLoop::Register(this, [this] { OnLateFrame(); }, LoopTiming::PreLateFrame);
  if (HasFlag(gameLoop, GameLoopType::FixedStep))
    GameLoop::Register(this, [this] { OnFixedStep(); }, LoopTiming::PreFixedStep);
}

// Ignores the flags, so a unit whose gameLoop changed while enabled leaves no callback behind.
void GameUnit::UnRegister() {
  GameLoop::Unregister(this, LoopTiming::PreFrame);
  GameLoop::Unregister(this, LoopTiming::PreLateFrame);
  GameLoop::Unregister(this, LoopTiming::PreFixedStep);
}

}  // namespace Vantor
