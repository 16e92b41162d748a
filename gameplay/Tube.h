#pragma once
// One tube of the board: a stack of balls with a capacity, its slot anchors and the hover point
// above it. Every query answers from the stack, so a ball still flying already counts in its
// new tube. The move rule itself lives in gameplay/rules.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Input.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/rules/MoveRules.h"

namespace nGameplay {

class Ball;

class Tube : public eng::Component {
 public:
  static constexpr int kSlotCount = 8;  // slot anchors per tube; level content stays within them

  int TubeId = 0;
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

  std::function<void(Tube*)> onSelectTube;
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
  bool IsValid() const;  // the completion test
  std::vector<nGameplay::rules::BallState> StackState() const;

  // Commands.
  void InsertBallData(Ball* ball);
  void MovePeekBallToTopSlot();
  void MovePeekBallFromTopDown();
  void TryTransferPeekBallsToTube(Tube* target);
  void MoveBallsFromBot(Tube* target, int count);
  void ShowPeekBallIfHide();
  void ShowAllBallIfHide();
  void CheckValidAndPlayFx();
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
  eng::Routine corouCarry(std::vector<Ball*> carried);
  eng::Routine corouFill(std::vector<int> ballIds, bool hide);
  float PictureHeight(bool creative) const;

  bool filling_ = false;

};

}  // namespace nGameplay
