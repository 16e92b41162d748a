/*
 * Waits in a routine, reports the launch once, then destroys its own object.
 */
#include "ui/loading/SessionTracker.h"

#include "engine/core/Engine.h"
#include "tracking/AdjustEventTracking.h"

namespace nOther {

// Without this, the change to the game scene could remove the object before its ten seconds are
// up.
void SessionTracker::Awake() { GetObject().GetWorld().KeepAcrossScenes(GetObject()); }

void SessionTracker::OnEnable() { StartRoutine(corouCount()); }

eng::Routine SessionTracker::corouCount() {
  co_await eng::WaitRealSeconds(kSessionSeconds);
  nTracker::AdjustEventTracking::OnIncreaseSeason();
  GetObject().GetWorld().Destroy(GetObject());
}

SessionTracker& CreateSessionTracker() {
  return eng::GetWorld().CreateObject("SessionTracker").AddComponent<SessionTracker>();
}

}  // namespace nOther
