#include "gameplay/tutorial/TutorialControllers.h"

#include "engine/core/TransformTweens.h"
#include "engine/present/Camera.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "playerdata/items/ItemPicture.h"

namespace nController {

using nGameplay::Tube;

namespace {

constexpr float kBobSeconds = 0.5f;
constexpr float kHandScale = 1.5f;  // the hand is drawn 1.44 x 1.84 units: larger, it reads at once

// A picture in the world drawn above the screens' canvas, so a pointer at a button of the
// bottom bar shows over it; pop-ups still draw above it.
class OverlaySprite : public eng::SpriteRenderer {
 public:
  using eng::SpriteRenderer::SpriteRenderer;
  static constexpr int kOverlayOrder = 50;
  eng::DrawLayer Layer() const override { return eng::DrawLayer::Overlay; }
};

eng::PicturePtr HandPicture() {
  if (auto hand = nDataConfig::nItemConfig::ItemPicture("UI/hand").Get()) return hand;
  // Without the drawn hand a plain finger-tip dot still shows where to tap.
  return eng::PictureMaker::SoftDot(96, eng::Color::White(), 100);
}

}  // namespace

eng::Object& MakeTutorialPointer(eng::Object& parent, const char* name, eng::Vec3 tip) {
  auto& world = parent.GetWorld();
  auto& pointer = world.CreateObject(name, &parent);

  // A ring pulsing out from the point shown.
  auto& ringObject = world.CreateObject("Ring", &pointer);
  ringObject.GetTransform().SetLocalPosition(tip);
  auto& ring = ringObject.AddComponent<OverlaySprite>(eng::PictureMaker::Ring(128, 10, eng::Color::White(), 100));
  ring.SetDrawOrder(OverlaySprite::kOverlayOrder);
  ring.SetColor({1, 1, 1, 0.85f});
  ringObject.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  eng::DOScale(ringObject.GetTransform(), eng::Vec3{1.3f, 1.3f, 1}, 2 * kBobSeconds)
      .SetEase(eng::Ease::OutSine)
      .SetLoops(eng::kInfiniteLoops, eng::LoopType::Restart);
  eng::DOFade(ring, 0, 2 * kBobSeconds).SetEase(eng::Ease::InSine).SetLoops(eng::kInfiniteLoops, eng::LoopType::Restart);

  // The hand, its finger tip on the point, pressing towards it and back.
  auto& art = world.CreateObject("Art", &pointer);
  auto& hand = art.AddComponent<OverlaySprite>(HandPicture());
  hand.SetDrawOrder(OverlaySprite::kOverlayOrder + 1);
  art.GetTransform().SetLocalScale({kHandScale, kHandScale, 1});
  art.GetTransform().SetLocalRotation(12);  // leaning in from the lower right, as a right hand does
  art.GetTransform().SetLocalPosition(tip + eng::Vec3{0.2f, -0.6f, 0});
  eng::DOLocalMove(art.GetTransform(), tip + eng::Vec3{0.04f, -0.08f, 0}, kBobSeconds)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);
  pointer.SetActive(false);
  return pointer;
}

void TutorialLevel1Controller::Init() {
  // The pointers stand at the tubes' bottoms; the finger presses on the lowest ball.
  if (!tut1) tut1 = &MakeTutorialPointer(GetObject(), "Tut1", kTipAboveTubeBottom);
  if (!tut2) tut2 = &MakeTutorialPointer(GetObject(), "Tut2", kTipAboveTubeBottom);
  tut1->SetActive(false);
  tut2->SetActive(false);
}

void TutorialLevel1Controller::Start() {
  if (auto* stuck = StuckBoardCheck::gInstance)
    stuckSubscription_ = stuck->onVerdictChange.Connect([this](StuckBoardCheck::eVerdict) { RefreshPointers(); });
}

void TutorialLevel1Controller::RefreshPointers() {
  const auto* stuck = StuckBoardCheck::gInstance;
  const bool boardStuck = stuck && stuck->IsStuck();
  tut1->SetActive(step_ == 1 && !boardStuck);
  tut2->SetActive(step_ == 2 && !boardStuck);
}

void TutorialLevel1Controller::Listen(Tube* tube) {
  auto& slot = tube == tube1 ? listen1_ : listen2_;
  slot = tube->onSelectTube.Connect([this](Tube* t) { OnSelectTube(t); });
}

void TutorialLevel1Controller::StopListening(Tube* tube) {
  if (!tube) return;
  (tube == tube1 ? listen1_ : listen2_).Reset();
}

void TutorialLevel1Controller::ShowTutorial(Tube* first, Tube* second) {
  if (!GetObject().ActiveSelf() || !first || !second) return;  // ended for this run of the game
  StopListening(tube1);
  StopListening(tube2);
  tube1 = first;
  tube2 = second;
  Listen(tube1);
  Listen(tube2);
  ShowTut1();
}

void TutorialLevel1Controller::ShowTut1() {
  step_ = 1;  // shown again from the start (Home, then Continue): one pointer only
  tut1->GetTransform().SetPosition(tube1->GetTransform().Position());
  RefreshPointers();
}

void TutorialLevel1Controller::ShowTut2() {
  step_ = 2;
  tut2->GetTransform().SetPosition(tube2->GetTransform().Position());
  RefreshPointers();
}

void TutorialLevel1Controller::OnSelectTube(Tube* tube) {
  if (tube == tube1) {
    StopListening(tube1);
    tube1 = nullptr;
    ShowTut2();
  } else if (tube == tube2) {
    StopListening(tube2);
    tube2 = nullptr;
    HideTutorial();
  }
}

void TutorialLevel1Controller::HideTutorial() {
  StopListening(tube1);
  StopListening(tube2);
  step_ = 0;
  stuckSubscription_.Reset();
  GetObject().SetActive(false);
}

namespace nTutorial {

void TutorialLevel2Controller::Init() {
  if (!tut) tut = &MakeTutorialPointer(GetObject(), "Tut");
  tut->SetActive(false);
}

void TutorialLevel2Controller::ShowTutorial() {
  if (!GetObject().ActiveSelf()) return;
  PlaceAtBottomBar();
  tut->SetActive(true);
  auto* controller = GameplayController::gInstance;
  if (controller && !winSubscription_.Active())
    winSubscription_ = controller->onWinNormalLevel.Connect([this] { HideTutorial(); });
}

void TutorialLevel2Controller::PlaceAtBottomBar() {
  if (auto* camera = eng::Camera::Main()) {
    const eng::Vec3 p = camera->ViewportToWorld({0.5f, 0});
    tut->GetTransform().SetPosition({p.x, p.y + kHeightAboveViewBottom, 0});
  }
}

void TutorialLevel2Controller::LateUpdate() {
  // The camera may still be settling on the board when the pointer first shows, and the window
  // may change shape: the pointer keeps to its place in the view.
  if (tut && tut->ActiveSelf()) PlaceAtBottomBar();
}

void TutorialLevel2Controller::HideTutorial() {
  winSubscription_.Reset();
  if (tut) tut->SetActive(false);
  GetObject().SetActive(false);
}

}  // namespace nTutorial
}  // namespace nController
