#pragma once
// Shows a hint when the player has not tapped for a while: on the first ten levels a possible
// move (a blinking ball and a blinking tube, looking only at the tops of the tubes), from the
// eleventh level on a pointer at the add-tube button. A board known to be stuck gets no move
// hint (a blinking one goes out the moment the board is found stuck).
#include <random>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "gameplay/hint/Hint.h"
#include "playerdata/Notification.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
}

namespace nController {

class GameplayController;

class HintController : public lib::tarn::sSingleton<HintController> {
 public:
  int hintType = 0;  // 0 = move hint, 1 = add-tube hint
  float timeHint = 7.0f;
  std::vector<nGameplay::Tube*> tubes;
  double lastTimeMove = 0;
  bool showingHint = false;
  bool dirty = false;
  nGameplay::nHint::Hint* hintTube = nullptr;
  nGameplay::nHint::Hint* hintBall = nullptr;
  GameplayController* gameplayController = nullptr;
  // The pointer at the add-tube button; the controller draws one when none is given.
  eng::Object* hintAddTube = nullptr;
  // The add-tube button of the in-game panel, when it has one: the pointer shows its top edge.
  eng::Object* addTubeButton = nullptr;
  // Where the pointer shows without a button: a point of the view, (0, 0) bottom-left to (1, 1).
  eng::Vec2 addTubeViewportPoint{0.5f, 0.1f};

  void Start() override;
  void Update() override;
  // Keeps a drawn pointer on its button while the camera fits the board again.
  void LateUpdate() override;

  // Takes the tubes of the board below this controller again (they were replaced).
  void CollectTubes();
  void OnMoveDone();
  void HideHint();
  void SetHintType(int type);
  void ShowHint();
  // Seeds the shuffle (tests).
  void Seed(unsigned seed) { rng_.seed(seed); }

 protected:
  void Init() override;
  void OnSingletonDestroy() override;

 private:
  void PlaceAddTubePointer();
  eng::Object* drawnPointer_ = nullptr;  // the pointer this controller drew, which it places
  std::mt19937 rng_{eng::Random::Generator()()};
  eng::Subscription moveSubscription_;
  eng::Subscription undoSubscription_;
  eng::Subscription stuckSubscription_;
  eng::Subscription rebuiltSubscription_;
};

}  // namespace nController
