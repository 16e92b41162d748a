#pragma once
// One tube of the board: the view of one tube of the board's state (the container's model): a
// stack of ball objects with a capacity, its slot anchors and the hover point above it. Every
// decision (what a move carries, what is hidden, when the tube is complete) is the model's,
// taken by the rules of gameplay/rules; the tube mirrors it in its ball objects and plays the
// motions. Queries answer from the stack, so a ball still flying already counts in its new
// tube.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/present/Input.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/rules/Board.h"

namespace nGameplay {

class Ball;
class TubeContainer;

class Tube : public eng::Component {
 public:
  static constexpr int kSlotCount = 8;  // slot anchors per tube; level content stays within them

  int TubeId = 0;                    // the tube's index on the board (its place in the pool)
  TubeContainer* container = nullptr;  // the board whose state this tube shows
  int TubeSize = 5;
  std::vector<Ball*> balls;         // bottom ball first; the tube owns them
  std::vector<eng::Object*> slots;  // slot i at local height 1.2 * i
  eng::Object* SlotTop = nullptr;   // where a lifted ball hovers
  eng::Object* lid = nullptr;
  eng::SpriteRenderer* tubeRenderer = nullptr;  // the tube picture, pivot at the bottom
  eng::SpriteRenderer* lidRenderer = nullptr;   // the lid the close animation moves
  eng::SpriteRenderer* lidRenderer2 = nullptr;  // shows the lid skin's picture
  eng::BoxCollider2D* collider = nullptr;
  bool isClose = false;

  eng::Signal<Tube*> onSelectTube;  // a tap on the tube
  std::function<void()> onInitTubeSizeDone;
  std::function<void()> onCreateBallDone;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Setup for a level.
  void InitTubeSize(int size);
  void UpdateRenderer();
  void ResizeCollider();
  void InitTube(int tubeIndex, const std::vector<int>& ballIds, bool hide);
  void Clear();
  bool IsFilling() const { return filling_; }

  // Queries.
  Ball* GetPeekBall() const;
  int GetPeekBallId() const;
  std::vector<Ball*> GetPeekBallsSameId() const;  // the top run, top first
  int GetSlotLeft() const;
  bool IsBallMovingInside() const;
  bool IsValid() const;  // the completion test, answered by the board's state
  std::vector<nGameplay::rules::BallState> StackState() const;
  // The model's tube this tube shows (empty when the tube belongs to no board).
  const rules::BoardTube* ModelTube() const;

  // Commands.
  void InsertBallData(Ball* ball);
  void MovePeekBallToTopSlot();
  void MovePeekBallFromTopDown();
  // A move by the board's rule to `target`; answers the number of balls it carries (0: refused,
  // nothing changed). With `moveFree` the colour condition is waived.
  int TryTransferPeekBallsToTube(Tube* target, bool moveFree = false);
  // Carries `count` balls from the top of this tube to `target` whatever their colours (the undo
  // of a move); the board's state first, then the balls.
  void MoveBallsFromBot(Tube* target, int count);
  void ShowPeekBallIfHide();
  void ShowAllBallIfHide();
  void CheckValidAndPlayFx();
  // A ball has come to rest in this tube: when it is the top ball, the completion test and its
  // effects, then the board hears of the arrival (it checks for a win).
  void OnBallArrived(Ball* ball);
  // Ends every motion of the tube's balls at once: each rests on its slot, upright.
  void SettleBalls();
  void CloseLid();

  // The tap on this tube's tap area.
  void OnTap();

  // Places the slot anchors and the hover point for a capacity (sizing; the view resizes too).
  void PlaceAnchors(int size);

  // Presentation seams: completion effects and the lid's picture attach here.
  struct View {
    std::function<void(Tube&, eng::Color topColor)> playCompleteFx;
    std::function<void(Tube&)> playCompleteSound;
  };
  View view;

 private:
  Ball* PopBall();
  // Moves the top `count` ball objects onto `target` (the model has moved already) and starts
  // their staggered flights.
  void CarryBallObjects(Tube* target, int count);
  // Hidden flags of the ball objects follow the model's.
  void SyncCovers();
  rules::Board* Model() const;
  eng::Routine corouCarry(std::vector<Ball*> carried);
  eng::Routine corouFill(std::vector<rules::BallState> stack);
  float PictureHeight(bool creative) const;

  bool filling_ = false;

};

}  // namespace nGameplay
