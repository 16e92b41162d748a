#pragma once
// Makes balls from the ball template "GameplayPrefabs/Ball": a picture, a cover for hidden balls,
// and the Ball component with its view hooks.
#include "engine/core/Engine.h"

namespace nGameplay {

class Ball;

class BallManager {
 public:
  static constexpr const char* kBallTemplate = "GameplayPrefabs/Ball";

  // Registers the template with the world (idempotent).
  static void RegisterTemplates();
  // A ball of colour `id` at `position`, unrotated, attached to `slot`; nullptr when the
  // template cannot be built.
  static Ball* CreateBall(int id, eng::Vec3 position, eng::Object* slot);
};

}  // namespace nGameplay
