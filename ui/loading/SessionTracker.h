#pragma once
// Counts one session per launch of the game: ten seconds of real time after it is created (the
// time scale does not matter) it reports the launch to attribution tracking and removes
// itself. It survives scene loads; a launch that ends sooner counts nothing, and coming back
// from the background is not a launch.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace nOther {

class SessionTracker : public eng::Component {
 public:
  static constexpr float kSessionSeconds = 10;

  void Awake() override;
  void OnEnable() override;

 private:
  eng::Routine corouCount();
};

// Creates the tracker on a new root object.
SessionTracker& CreateSessionTracker();

}  // namespace nOther
