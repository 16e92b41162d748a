#pragma once
// Pointer tutorials of the first two levels. They only show pointers; taps reach the game as
// usual and nothing is blocked. Level 1 points at the second tube, then at the first; level 2
// points at the in-game screen's booster slots until the first normal win. Level 1's pointer
// goes out while the board is stuck and comes back once it no longer is.
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
}

namespace nController {

class TutorialLevel1Controller : public lib::tarn::sSingleton<TutorialLevel1Controller> {
 public:
  static constexpr eng::Vec3 kTipAboveTubeBottom{0, 0.9f, 0};

  eng::Object* tut1 = nullptr;
  eng::Object* tut2 = nullptr;
  nGameplay::Tube* tube1 = nullptr;
  nGameplay::Tube* tube2 = nullptr;

  void Start() override;
  void ShowTutorial(nGameplay::Tube* first, nGameplay::Tube* second);
  void ShowTut1();
  void ShowTut2();
  void OnSelectTube(nGameplay::Tube* tube);
  void HideTutorial();

 protected:
  void Init() override;

 private:
  void Listen(nGameplay::Tube* tube);
  void StopListening(nGameplay::Tube* tube);
  // The pointer of the step shown, none while the board is stuck (a tap there leads nowhere).
  void RefreshPointers();
  // Subscribed after the board's own listener, so the game handles each tap first.
  eng::Subscription listen1_, listen2_;
  eng::Subscription stuckSubscription_;
  int step_ = 0;  // the pointer shown: 0 none, 1 tut1, 2 tut2
};

namespace nTutorial {

class TutorialLevel2Controller : public lib::tarn::sSingleton<TutorialLevel2Controller> {
 public:
  // The pointer's place: this far above the bottom centre of the camera's view, where the
  // in-game screen's booster slots stand.
  static constexpr float kHeightAboveViewBottom = 5;
  eng::Object* tut = nullptr;

  void ShowTutorial();
  void HideTutorial();
  void LateUpdate() override;

 protected:
  void Init() override;

 private:
  void PlaceAtBottomBar();

 private:
  eng::Subscription winSubscription_;
};

}  // namespace nTutorial

// A tutorial pointer: a hand whose finger tip presses towards the object's origin, over a ring
// pulsing out from it. Drawn above the screens' canvas (below pop-ups).
// `tip` is where the finger tip presses, in the pointer's own space.
eng::Object& MakeTutorialPointer(eng::Object& parent, const char* name, eng::Vec3 tip = {0, 0, 0});

}  // namespace nController
