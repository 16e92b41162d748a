#pragma once
// Pointer tutorials of the first two levels. They only show pointers; taps reach the game as
// usual and nothing is blocked.
#include "engine/core/Signal.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
}

namespace nController {

class TutorialLevel1Controller : public lib::tarn::sSingleton<TutorialLevel1Controller> {
 public:
  eng::Object* tut1 = nullptr;
  eng::Object* tut2 = nullptr;
  nGameplay::Tube* tube1 = nullptr;
  nGameplay::Tube* tube2 = nullptr;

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
  // Subscribed after the board's own listener, so the game handles each tap first.
  eng::Subscription listen1_, listen2_;
};

namespace nTutorial {

class TutorialLevel2Controller : public lib::tarn::sSingleton<TutorialLevel2Controller> {
 public:
  eng::Object* tut = nullptr;

  void ShowTutorial();
  void HideTutorial();

 protected:
  void Init() override;

 private:
  eng::Subscription winSubscription_;
};

}  // namespace nTutorial

// A pointer picture (a finger-tip ring that bobs) for the tutorials.
eng::Object& MakeTutorialPointer(eng::Object& parent, const char* name);

}  // namespace nController
