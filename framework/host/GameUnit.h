#pragma once
// A component whose per-frame hooks run from the game loop's runners instead of the engine's
// component calls: the `gameLoop` flags choose which. Active: Register, then OnEnabled; inactive
// (and before destruction): UnRegister, then OnDisabled.
#include <cstdint>

#include "engine/core/Object.h"
#include "framework/host/GameLoop.h"

namespace Vantor {

enum class GameLoopType : uint8_t { None = 0, Frame = 1, FixedStep = 2, LateFrame = 4 };
constexpr GameLoopType operator|(GameLoopType a, GameLoopType b) { return GameLoopType(uint8_t(a) | uint8_t(b)); }
constexpr bool HasFlag(GameLoopType flags, GameLoopType flag) { return (uint8_t(flags) & uint8_t(flag)) != 0; }

class GameUnit : public eng::Component {
 public:
  GameLoopType gameLoop = GameLoopType::None;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Frame -> OnFrame at PreFrame, LateFrame -> OnLateFrame at PreLateFrame, FixedStep ->
  // OnFixedStep at PreFixedStep, with the unit as target.
  virtual void Register();
  // Removes the unit from those timings (without disposing it).
  virtual void UnRegister();
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnLateFrame() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
};

}  // namespace Vantor
