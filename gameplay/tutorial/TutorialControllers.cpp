#include "gameplay/tutorial/TutorialControllers.h"

#include "engine/core/TransformTweens.h"
#include "engine/present/Camera.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/SpriteRenderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"

namespace nController {

using nGameplay::Tube;

eng::Object& MakeTutorialPointer(eng::Object& parent, const char* name) {
  auto& pointer = parent.GetWorld().CreateObject(name, &parent);
  auto& art = pointer.GetWorld().CreateObject("Art", &pointer);
  auto& ring = art.AddComponent<eng::SpriteRenderer>(eng::PictureMaker::Ring(120, 14, eng::Color::White(), 100));
  ring.SetDrawOrder(30);
  auto& dot = pointer.GetWorld().CreateObject("Dot", &art).AddComponent<eng::SpriteRenderer>(
      eng::PictureMaker::SoftDot(90, eng::Color{1, 1, 1, 0.8f}, 100));
  dot.SetDrawOrder(31);
  art.GetTransform().SetLocalPosition({0, -0.6f, 0});
  eng::DOLocalMove(art.GetTransform(), eng::Vec3{0, -1.2f, 0}, 0.45f)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);
  pointer.SetActive(false);
  return pointer;
}

void TutorialLevel1Controller::Init() {
  if (!tut1) tut1 = &MakeTutorialPointer(GetObject(), "Tut1");
  if (!tut2) tut2 = &MakeTutorialPointer(GetObject(), "Tut2");
  tut1->SetActive(false);
  tut2->SetActive(false);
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
  if (!GetObject().ActiveInHierarchy()) return;  // ended for this run of the game
  StopListening(tube1);
  StopListening(tube2);
  tube1 = first;
  tube2 = second;
  Listen(tube1);
  Listen(tube2);
  ShowTut1();
}

void TutorialLevel1Controller::ShowTut1() {
  tut1->GetTransform().SetPosition(tube1->GetTransform().Position());
  tut1->SetActive(true);
}

void TutorialLevel1Controller::ShowTut2() {
  tut1->SetActive(false);
  tut2->GetTransform().SetPosition(tube2->GetTransform().Position());
  tut2->SetActive(true);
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
  GetObject().SetActive(false);
}

namespace nTutorial {

void TutorialLevel2Controller::Init() {
  if (!tut) tut = &MakeTutorialPointer(GetObject(), "Tut");
  tut->SetActive(false);
}

void TutorialLevel2Controller::ShowTutorial() {
  if (!GetObject().ActiveInHierarchy()) return;
  if (auto* camera = eng::Camera::Main()) {
    eng::Vec3 p = camera->ViewportToWorld({0.5f, 0});
    tut->GetTransform().SetPosition({p.x, p.y + 5, 0});
  }
  tut->SetActive(true);
  auto* controller = GameplayController::gInstance;
  if (controller && !winSubscription_.Active())
    winSubscription_ = controller->onWinNormalLevel.Connect([this] { HideTutorial(); });
}

void TutorialLevel2Controller::HideTutorial() {
  winSubscription_.Reset();
  if (tut) tut->SetActive(false);
  GetObject().SetActive(false);
}

}  // namespace nTutorial
}  // namespace nController
