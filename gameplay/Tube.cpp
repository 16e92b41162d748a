/*
 * Shows one tube of the board as ball objects on slot anchors and carries out fills, lifts, moves
 * and undos on them. On a board, a move changes the container's model first, then shifts ball
 * objects between the two `balls` stacks, and only then starts their flights, so the stacks run
 * ahead of the picture. A ball that comes to rest is handed to OnBallArrived, which tests for
 * completion and tells the container. Awake must have built the anchors before a ball is inserted,
 * and InitTubeSize sets the capacity InitTube fills up to.
 */
#include "gameplay/Tube.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "gameplay/Ball.h"
#include "gameplay/BallManager.h"
#include "gameplay/SkinLook.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "levels/GameConfig.h"
#include "playerdata/PersistentData.h"
#include "platform/Haptics.h"

namespace nGameplay {

using nDataConfig::GameConfig;

void Tube::Awake() {
  auto& world = GetObject().GetWorld();
  slots.clear();
  for (int i = 0; i < kSlotCount; ++i) slots.push_back(&world.CreateObject("Slot" + std::to_string(i), &GetObject()));
  SlotTop = &world.CreateObject("SlotTop", &GetObject());
  lid = &world.CreateObject("Lid", &GetObject());
  lidRenderer = &lid->AddComponent<eng::SpriteRenderer>();
  lidRenderer->SetDrawOrder(3);
  auto& lidPicture = world.CreateObject("LidImage", lid);
  lidRenderer2 = &lidPicture.AddComponent<eng::SpriteRenderer>();
  lidRenderer2->SetDrawOrder(4);
  lid->SetActive(false);
  tubeRenderer = GetObject().GetComponent<eng::SpriteRenderer>();
  if (!tubeRenderer) tubeRenderer = &GetObject().AddComponent<eng::SpriteRenderer>();
  collider = GetObject().GetComponent<eng::BoxCollider2D>();
  if (!collider) collider = &GetObject().AddComponent<eng::BoxCollider2D>();
  collider->onTap = [this](const eng::TapEvent&) { OnTap(); };
  PlaceAnchors(TubeSize);
}

void Tube::OnEnable() { UpdateRenderer(); }

// The lid's tweens hold references to its transform, so they must not outlive the lid.
void Tube::OnDestroy() { eng::TweenSystem::Instance().KillTarget(lid); }

float Tube::PictureHeight(bool creative) const {
  // Each slot adds one unit length and the rest is a margin: at the 1.2 per slot noted in Tube.h,
  // a tube of 5 is 6.5 high, or 7.1 with a creative skin.
  return GameConfig::tubeLengthPerUnit * float(TubeSize) + (creative ? 1.1f : 0.5f);
}

void Tube::InitTubeSize(int size) {
  if (lid) lid->SetActive(false);
  TubeSize = size;
  PlaceAnchors(size);
  UpdateRenderer();
}

void Tube::UpdateRenderer() {
  if (!tubeRenderer) return;
  const TubeLook look = CurrentTubeLook();
  tubeRenderer->SetPicture(look.tube);
  tubeRenderer->SetDrawMode(look.drawMode);
  tubeRenderer->SetSize({look.tubeWidth, PictureHeight(look.tubeCreative)});
  ResizeCollider();
  if (lidRenderer2) {
    lidRenderer2->SetPicture(look.lid);
    lidRenderer2->SetSize({look.tubeWidth * 1.05f, 0.35f});
  }
}

void Tube::ResizeCollider() {
  if (!collider || !tubeRenderer) return;
  const eng::Vec2 size = tubeRenderer->Size();
  collider->SetSize(size);
  collider->SetOffset({0, size.y / 2});
}

void Tube::InitTube(int tubeIndex, const std::vector<int>& ballIds, bool hide) {
  isClose = false;
  GetObject().SetActive(true);
  TubeId = tubeIndex;
  UpdateRenderer();
  // Set before the routine starts, because the fill first waits a frame and IsFilling must already
  // answer true in that time.
  filling_ = true;
  // The balls and their covers as the rules build them from the record (the board's state holds
  // the same tube).
  StartRoutine(corouFill(rules::Board::FromTubeArrays({ballIds}, hide).tubes.front().balls));
}

eng::Routine Tube::corouFill(std::vector<rules::BallState> stack) {
  co_await eng::NextFrame();
  for (const rules::BallState& state : stack) {  // bottom ball first
    // Stops at the capacity or at the last anchor, whichever comes first. Leaving the loop early
    // still reaches the callback below, so the container's count of pending fills comes down even
    // for a tube that could not take all its balls.
    if (GetSlotLeft() <= 0 || balls.size() >= slots.size()) {
      eng::Log::Error("Tube " + std::to_string(TubeId) + " cannot hold its level's balls: capacity " +
                      std::to_string(TubeSize));
      break;
    }
    eng::Object* slot = slots[balls.size()];
    Ball* ball = BallManager::CreateBall(state.id, slot->GetTransform().Position(), slot);
    if (!ball) break;
    balls.push_back(ball);
    ball->tube = this;
    if (state.hidden) ball->SetHideBall(true);
    co_await eng::WaitSeconds(0.1f);
  }
  filling_ = false;
  if (onCreateBallDone) onCreateBallDone();
}

void Tube::Clear() {
  // The fill must stop before the balls go, or it would keep adding to the emptied stack. A
  // stopped fill does not reach its own last lines, so the flag is lowered here.
  StopAllRoutines();
  filling_ = false;
  if (!balls.empty()) {
    for (Ball* ball : balls) GetObject().GetWorld().Destroy(ball->GetObject());
    balls = {};
    onInitTubeSizeDone = nullptr;
    onCreateBallDone = nullptr;
  }
}

// The slot heights depend only on their index; the hover point alone moves with the capacity.
void Tube::PlaceAnchors(int size) {
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i]->GetTransform().SetLocalPosition({0, GameConfig::tubeLengthPerUnit * float(i), 0});
  SlotTop->GetTransform().SetLocalPosition(
      {0, GameConfig::ballRadius + GameConfig::tubeLengthExtentTop + GameConfig::tubeLengthPerUnit * float(size), 0});
}

std::vector<rules::BallState> Tube::StackState() const {
  std::vector<rules::BallState> state;
  state.reserve(balls.size());
  for (const Ball* b : balls) state.push_back({b->BallId, b->IssHideBall});
  return state;
}

Ball* Tube::GetPeekBall() const { return balls.empty() ? nullptr : balls.back(); }

int Tube::GetPeekBallId() const { return balls.empty() ? 0 : balls.back()->BallId; }

std::vector<Ball*> Tube::GetPeekBallsSameId() const {
  const auto state = StackState();
  const int length = rules::GetTopRun(state).length;
  std::vector<Ball*> run;
  // Hidden balls lie below every visible one, so the run is the top `length` visible balls.
  for (auto it = balls.rbegin(); it != balls.rend() && int(run.size()) < length; ++it)
    if (!(*it)->IssHideBall) run.push_back(*it);
  return run;
}

int Tube::GetSlotLeft() const { return std::max(0, TubeSize - int(balls.size())); }

bool Tube::IsBallMovingInside() const {
  return std::any_of(balls.begin(), balls.end(), [](const Ball* b) { return b->IsBallMoving; });
}

rules::Board* Tube::Model() const { return container ? &container->model : nullptr; }

const rules::BoardTube* Tube::ModelTube() const {
  const rules::Board* model = Model();
  if (!model || TubeId < 0 || TubeId >= model->TubeCount()) return nullptr;
  return &model->tubes[size_t(TubeId)];
}

bool Tube::IsValid() const {
  if (!container) return balls.empty();
  return rules::IsTubeComplete(container->model, TubeId, container->census);
}

void Tube::SyncCovers() {
  // Works one way: covers are taken off, never put on. The loop ends at the shorter stack because
  // the model moves all balls at once and the objects go one by one: in a move of 3 from a stack
  // of 5, the model holds 2 while 4 objects remain after the first pop.
  const rules::BoardTube* model = ModelTube();
  if (!model) return;
  for (size_t i = 0; i < balls.size() && i < model->balls.size(); ++i)
    if (balls[i]->IssHideBall && !model->balls[i].hidden) balls[i]->ShowBallIfHide();
}

void Tube::InsertBallData(Ball* ball) {
  balls.push_back(ball);
  ball->tube = this;
  const size_t slot = std::min(balls.size() - 1, slots.size() - 1);
  ball->GetObject().SetParent(slots[slot], true);
}

Ball* Tube::PopBall() {
  if (balls.empty()) return nullptr;
  Ball* ball = balls.back();
  balls.pop_back();
  SyncCovers();  // the model revealed the new top before anything flies
  return ball;
}

void Tube::MovePeekBallToTopSlot() {
  Ball* ball = GetPeekBall();
  if (!ball) return;
  // Lifting a hidden top ball shows it, so a move always carries at least the lifted ball.
  if (rules::Board* model = Model()) rules::Lift(*model, TubeId);
  SyncCovers();
  if (!container) ball->ShowBallIfHide();
  ball->MoveToTop();
  if (ball->view.playPopOut) ball->view.playPopOut(*ball);
}

void Tube::MovePeekBallFromTopDown() {
  if (Ball* ball = GetPeekBall()) ball->MoveToBot();
}

int Tube::TryTransferPeekBallsToTube(Tube* target, bool moveFree) {
  if (target == this) {
    MovePeekBallFromTopDown();
    return 0;
  }
  rules::Board* model = Model();
  // Tube ids index one model, so both tubes must belong to the same board.
  if (!target || balls.empty() || !model || target->container != container) return 0;
  const int count = rules::ApplyMove(*model, {TubeId, target->TubeId}, moveFree);
  if (count <= 0) return 0;
  // Recorded only once the model has accepted the move, and with the count it really carried, so
  // that an undo takes back the same number.
  nUndoSystem::UndoManager::AddCommand(std::make_unique<nUndoSystem::MoveBallCommand>(this, target, count));
  // The lifted ball flies from the hover point and the others follow from their slots: a move of 3
  // sends one ball now and two more after 0.1 and 0.2 seconds.
  Ball* lifted = PopBall();
  target->InsertBallData(lifted);
  lifted->MoveToNewTubeFromTop();
  CarryBallObjects(target, count - 1);
  return count;
}

void Tube::MoveBallsFromBot(Tube* target, int count) {
  if (!target) return;
  // The pair names the move being undone, from `target` to this tube. The model's answer replaces
  // the requested count so that the objects follow what the model did.
  if (rules::Board* model = Model(); model && target->container == container)
    count = rules::TakeBack(*model, {target->TubeId, TubeId}, count);
  CarryBallObjects(target, count);
}

// All balls change stacks before the first of these flights. The routine runs on this, the source
// tube, so clearing or settling the source stops the flights not yet begun.
void Tube::CarryBallObjects(Tube* target, int count) {
  std::vector<Ball*> carried;
  for (int i = 0; i < count && !balls.empty(); ++i) {
    Ball* ball = PopBall();
    target->InsertBallData(ball);
    carried.push_back(ball);
  }
  StartRoutine(corouCarry(std::move(carried)));
}

eng::Routine Tube::corouCarry(std::vector<Ball*> carried) {
  // The balls now belong to the target tube, which may destroy them during the waits, so each is
  // looked up again through its ref.
  std::vector<eng::Ref<Ball>> refs(carried.begin(), carried.end());
  Tube* self = this;
  co_await eng::WaitSeconds(0.1f);
  for (auto& ref : refs) {
    if (Ball* ball = ref.Get()) ball->MoveToNewTubeFromBot(self);
    co_await eng::WaitSeconds(0.1f);
  }
}

void Tube::ShowPeekBallIfHide() {
  if (rules::Board* model = Model(); model && TubeId >= 0 && TubeId < model->TubeCount())
    rules::RevealTop(model->tubes[size_t(TubeId)].balls);
  if (Ball* top = GetPeekBall()) top->ShowBallIfHide();
}

void Tube::ShowAllBallIfHide() {
  if (rules::Board* model = Model()) rules::RevealAll(*model, TubeId);
  for (Ball* b : balls) b->ShowBallIfHide();
}

void Tube::CheckValidAndPlayFx() {
  if (!IsValid()) return;
  // Stays set until the next InitTube, even if the tube is broken up later; that is why
  // OnBallArrived asks IsValid again.
  isClose = true;
  ShowAllBallIfHide();
  const Ball* top = GetPeekBall();
  const eng::Color color = top ? eng::Color{top->BallColor.r, top->BallColor.g, top->BallColor.b, 1} : eng::Color::White();
  if (view.playCompleteFx) view.playCompleteFx(*this, color);
  if (nController::PersistentData::Vibration().Value()) platform::Haptics::Vibrate(platform::Haptics::kShortPulseMs);
  if (view.playCompleteSound) view.playCompleteSound(*this);
}

void Tube::OnBallArrived(Ball* ball) {
  // In a run of 3 the first two balls land below the top one and are ignored here, so the effects
  // play once for the whole move.
  if (!ball || GetPeekBall() != ball) return;
  CheckValidAndPlayFx();
  if (container) container->OnBallArrived(*this, isClose && IsValid());
}

void Tube::SettleBalls() {
  StopAllRoutines();  // staggered flights not yet started
  for (Ball* ball : balls) ball->Settle();
}

void Tube::CloseLid() {
  if (!lid) return;
  auto& tweens = eng::TweenSystem::Instance();
  tweens.KillTarget(lid);
  lid->SetActive(true);
  eng::Transform& t = lid->GetTransform();
  // The lid starts 0.55 below the hover point at a tenth of its size, grows in 0.15 seconds, rises
  // 0.6 in 0.25 and drops back in 0.15: 0.4 seconds in all.
  const float y0 = SlotTop->GetTransform().LocalPosition().y - 0.5f - 0.05f;
  t.SetLocalPosition({0, y0, 0});
  t.SetLocalScale({0.1f, 0.1f, 1});
  tweens.To([&t] { return t.LocalScale(); }, [&t](eng::Vec3 s) { t.SetLocalScale(s); }, eng::Vec3{1, 1, 1}, 0.15f)
      .SetTarget(lid);
  eng::Object* lidObject = lid;
  tweens.To([&t] { return t.LocalPosition(); }, [&t](eng::Vec3 p) { t.SetLocalPosition(p); }, eng::Vec3{0, y0 + 0.6f, 0}, 0.25f)
      .SetTarget(lid)
      .OnComplete([lidObject, y0] {
        eng::Transform& lt = lidObject->GetTransform();
        eng::TweenSystem::Instance()
            .To([&lt] { return lt.LocalPosition(); }, [&lt](eng::Vec3 p) { lt.SetLocalPosition(p); }, eng::Vec3{0, y0, 0}, 0.15f)
            .SetEase(eng::Ease::Linear)
            .SetTarget(lidObject);
      });
}

void Tube::OnTap() { onSelectTube.Raise(this); }

}  // namespace nGameplay
