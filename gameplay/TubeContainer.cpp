/*
 * Holds the tubes of one board together with its rules model: sizes and fills them, relays their
 * taps and adds booster tubes. A level goes through SetUpTubeSize and then StartCreateBall,
 * because the model takes its capacities from tubes already sized; each filled tube reports to
 * OnTubeFilled, which calls the caller's done callback once none is pending. A tube's TubeId, its
 * place in AllTubes and its index in model.tubes are the same number. The capture build replaces
 * the pool with a grid made by the SetUpTubeSize overload that takes rows and columns.
 */
#include "gameplay/TubeContainer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioSource.h"
#include "gameplay/content/GameSounds.h"
#include "gameplay/content/GameEffects.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/VfxBgBorder.h"
#include "gameplay/grid/TubeGrid2.h"
#include "gameplay/GameMixer.h"
#include "gameplay/Ball.h"
#include "gameplay/Tube.h"
#include "gameplay/hint/Hint.h"
#include "levels/format/LevelFormat.h"

namespace nGameplay {

namespace {

eng::ParticleSystem& AddEffect(eng::Object& tube, const char* name, const char* preset) {
  auto& effect = tube.GetWorld().CreateObject(name, &tube).AddComponent<eng::ParticleSystem>();
  effect.LoadSettings(preset);
  return effect;
}

// Paper of one colour under the large confetti: its settings without the palette, tinted with
// the completed colour each time it plays.
eng::ParticleSystem& AddTintedConfetti(eng::ParticleSystem& large) {
  auto& tinted = AddEffect(large.GetObject(), "VfxConfettiColors", nContent::effects::kTubeConfettiLarge);
  eng::ParticleSettings settings = tinted.Settings();
  settings.palette.clear();
  settings.seed += 1;  // a scatter of its own, not on top of the coloured paper
  tinted.SetSettings(settings);
  return tinted;
}

// The completion effects of a tube: confetti by tube size, a burst in the completed colour, the
// screen-border flash and the completion sound.
void InstallCompletionView(Tube& tube, eng::Object& object) {
  nContent::GameSounds::RegisterAll();
  // The callbacks below are stored in the tube and hold refs instead of plain pointers, so an
  // effect object that is gone by then is skipped.
  eng::Ref<eng::ParticleSystem> confetti(&AddEffect(object, "VfxConfetti", nContent::effects::kTubeConfetti));
  eng::Ref<eng::ParticleSystem> confetti6(&AddEffect(object, "VfxConfetti6", nContent::effects::kTubeConfettiLarge));
  const std::vector<eng::Ref<eng::ParticleSystem>> vfxConfettiColors{&AddTintedConfetti(*confetti6)};
  eng::Ref<eng::ParticleSystem> colorBurst(&AddEffect(object, "VfxConfettiColor", nContent::effects::kColorBurst));
  auto& sound = object.GetWorld().CreateObject("SourceComplete", &object).AddComponent<eng::AudioSource>();
  sound.SetClip(eng::AudioClip::Load(nContent::sounds::kComplete));
  sound.SetOutputGroup(nGameplay::GameMixer());
  eng::Ref<eng::AudioSource> soundRef(&sound);
  tube.view.playCompleteFx = [confetti, confetti6, vfxConfettiColors, colorBurst](Tube& t, eng::Color color) {
    if (auto* burst = colorBurst.Get()) burst->SetStartRgb(color);  // keeps the effect's own alpha
    for (const auto& tinted : vfxConfettiColors)
      if (auto* p = tinted.Get()) p->SetStartRgb(color);
    // A tube of 4 or fewer slots gets the small confetti; from 5 up the large one plays, together
    // with its tinted paper.
    auto* big = t.TubeSize < 5 ? confetti.Get() : confetti6.Get();
    if (big) big->Play();
    for (const auto& tinted : vfxConfettiColors)  // part of the large confetti, playing with it
      if (auto* p = tinted.Get(); p && big && big == confetti6.Get()) p->Play();
    if (auto* burst = colorBurst.Get()) {
      const float height = t.tubeRenderer ? t.tubeRenderer->Size().y : 0;
      burst->GetTransform().SetLocalPosition({0, height / 2, 0});
      burst->Play();
    }
    if (auto* border = vFx::VfxBgBorder::gInstance) border->TriggerVfx();
  };
  tube.view.playCompleteSound = [soundRef](Tube&) {
    if (auto* s = soundRef.Get()) s->Play();
  };
}

}  // namespace

void TubeContainer::RegisterTemplates() {
  auto& world = eng::GetWorld();
  if (!world.HasTemplate(kTubeTemplate))
    world.RegisterTemplate(kTubeTemplate, [](eng::Object& o) {
      // Renderer and collider come before Tube, whose Awake takes up those already on the object
      // and adds its own only if there are none.
      auto& picture = o.AddComponent<eng::SpriteRenderer>();
      picture.SetDrawOrder(0);
      o.AddComponent<eng::BoxCollider2D>();
      auto& tube = o.AddComponent<Tube>();
      o.AddComponent<nHint::Hint>().target = &picture;
      InstallCompletionView(tube, o);
    });
}

void TubeContainer::AddPool(eng::Object& container, int count) {
  RegisterTemplates();
  for (int i = 0; i < count; ++i) {
    eng::Object* tube = eng::GetWorld().Instantiate(kTubeTemplate, &container, container.GetTransform().Position());
    tube->SetName("Tube" + std::to_string(i));
    // Being switched off is the mark of a free tube: IncreaseTube and AddTubeUsesLeft look for
    // exactly that.
    tube->SetActive(false);
  }
}

void TubeContainer::Init() {
  if (captureBuild)
    SetUpTubeSize(ballPerTube, row, col);
  else
    SetUpTubeContainer();
}

void TubeContainer::Subscribe(Tube& tube, int index) {
  tube.container = this;
  tube.TubeId = index;
  tube.onSelectTube.Subscribe([this](Tube* t) { onSelectTube.Raise(t); });
}

void TubeContainer::SetUpTubeContainer() {
  AllTubes = GetObject().GetComponentsInChildren<Tube>(true);
  for (size_t i = 0; i < AllTubes.size(); ++i) {
    Tube* tube = AllTubes[i];
    Subscribe(*tube, int(i));
    tube->GetTransform().SetLocalPosition({0, 0, 0});
    tube->InitTubeSize(0);
  }
}

void TubeContainer::MarkLayoutDirty() { onLayoutDirty.Raise(); }

std::string TubeContainer::BuildProblem(const std::vector<std::vector<int>>& tubeArrays) const {
  nDataConfig::BoardLimits limits;  // the ball pictures' colours, this pool and these tubes
  // The limits come from the real pool and the real anchors, so a record with 9 slots in one tube
  // exceeds them and can be turned down before the board is touched.
  limits.maxTubes = int(AllTubes.size());
  limits.maxSlots = Tube::kSlotCount;
  return nDataConfig::BoardFault({{}, tubeArrays, {}}, limits);
}

void TubeContainer::BuildModel(const std::vector<std::vector<int>>& tubeArrays) {
  model = rules::Board::FromTubeArrays(tubeArrays, isHideLevel);
  // Sized to the pool and not to the level, so a tube added later already has its entry. A level
  // of 7 tubes on a pool of 12 leaves 5 entries without balls, at capacity 0 while their tubes are
  // off.
  model.tubes.resize(AllTubes.size());
  for (size_t i = 0; i < AllTubes.size(); ++i) {
    rules::BoardTube& tube = model.tubes[i];
    // A tube of the level is switched on by its fill even when the level's clear switched it off
    // (the capture build's grid is never sized per level): it counts with its size already.
    const bool inLevel = i < tubeArrays.size();
    tube.capacity = inLevel || AllTubes[i]->GetObject().ActiveSelf() ? AllTubes[i]->TubeSize : 0;
    if (int(tube.balls.size()) > tube.capacity) {
      // Only the capture build's fixed grid gets here (a level is refused otherwise): the fill
      // stops where the tube is full, and so does the state.
      eng::Log::Warning("Tube " + std::to_string(i) + " keeps " + std::to_string(tube.capacity) + " of its " +
                        std::to_string(tube.balls.size()) + " balls");
      // Balls are stored bottom first, so the cut drops the top ones.
      tube.balls.resize(size_t(tube.capacity));
    }
  }
}

void TubeContainer::SyncCapacity(Tube& tube) {
  if (tube.TubeId < 0 || tube.TubeId >= int(AllTubes.size())) return;
  if (model.tubes.size() < AllTubes.size()) model.tubes.resize(AllTubes.size());
  model.tubes[size_t(tube.TubeId)].capacity = tube.GetObject().ActiveSelf() ? tube.TubeSize : 0;
}

void TubeContainer::SettleBalls() {
  for (Tube* tube : AllTubes) tube->SettleBalls();
}

void TubeContainer::SetUpTubeSize(const std::vector<std::vector<int>>& tubeArrays) {
  if (tubeArrays.size() > AllTubes.size())
    eng::Log::Error("Level has " + std::to_string(tubeArrays.size()) + " tubes but the board holds " +
                    std::to_string(AllTubes.size()));
  const size_t count = std::min(tubeArrays.size(), AllTubes.size());
  for (size_t i = 0; i < count; ++i) {
    Tube* tube = AllTubes[i];
    tube->GetObject().SetActive(true);
    // The length of a tube's array is its capacity; 9 entries would be cut to the 8 anchors below.
    const int size = int(tubeArrays[i].size());
    if (size > Tube::kSlotCount)
      eng::Log::Error("Tube " + std::to_string(i) + " of capacity " + std::to_string(size) + " exceeds the slot anchors");
    tube->InitTubeSize(std::min(size, Tube::kSlotCount));
    // Callbacks left from an earlier level must not fire during this one; corouCreateBall sets the
    // new fill callback.
    tube->onInitTubeSizeDone = nullptr;
    tube->onCreateBallDone = nullptr;
  }
  // The first tube of the greatest capacity relays "Create Ball Done".
  doneRelayTube_ = nullptr;
  // Only a greater size replaces the choice, so sizes 4, 5, 5 choose tube 1 and not tube 2.
  for (size_t i = 0; i < count; ++i)
    if (!doneRelayTube_ || AllTubes[i]->TubeSize > doneRelayTube_->TubeSize) doneRelayTube_ = AllTubes[i];
  MarkLayoutDirty();
}

void TubeContainer::SetUpTubeSize(int ballsPerTube, int rows, int cols) {
  // The loop relies on DestroyImmediate taking each child off at once; otherwise the child count
  // would not fall. The list and pointers cleared next would still lead to the destroyed tubes.
  auto& world = GetObject().GetWorld();
  while (GetObject().ChildCount() > 0) world.DestroyImmediate(*GetObject().Child(GetObject().ChildCount() - 1));
  AllTubes.clear();
  doneRelayTube_ = nullptr;
  currentTubeAdded = nullptr;
  RegisterTemplates();
  for (int i = 0; i < rows * cols; ++i) {
    eng::Object* object = world.Instantiate(kTubeTemplate, &GetObject(), GetTransform().Position());
    auto* tube = object->GetComponent<Tube>();
    Subscribe(*tube, i);
    tube->GetTransform().SetLocalPosition({0, 0, 0});
    tube->InitTubeSize(ballsPerTube);
    AllTubes.push_back(tube);
  }
  // Raised before the early return, so that holders of old tubes hear of the change even when the
  // new grid is empty.
  onTubesRebuilt.Raise();
  if (AllTubes.empty()) return;
  const float rowSpacing = AllTubes.front()->tubeRenderer->Size().y + 2;
  if (auto* grid = GetObject().GetComponent<nGrid::TubeGrid2>()) {
    grid->row = cols;  // tubes per line
    grid->col = rows;
    grid->spacingHeight = rowSpacing;
    grid->Reposition();
  }
  if (onCaptureGridBuilt) onCaptureGridBuilt(rowSpacing);
}

void TubeContainer::StartCreateBall(std::vector<std::vector<int>> tubeArrays, std::function<void()> done) {
  // The routine goes on after this call has returned, so it is given its own copy of the arrays
  // and the callback.
  StartRoutine(corouCreateBall(std::move(tubeArrays), std::move(done)));
}

eng::Routine TubeContainer::corouCreateBall(std::vector<std::vector<int>> tubeArrays, std::function<void()> done) {
  onCreateBallDone = std::move(done);
  BuildModel(tubeArrays);
  relayDone_ = false;
  doneInvoked_ = false;
  const size_t count = std::min(tubeArrays.size(), AllTubes.size());
  // Set to the full number before any tube starts, or a tube that finished early could bring the
  // count to zero while others had not begun.
  fillsPending_ = int(count);
  for (size_t i = 0; i < count; ++i) {
    Tube* tube = AllTubes[i];
    Tube* relay = doneRelayTube_;
    tube->onCreateBallDone = [this, tube, relay] {
      if (tube == relay) relayDone_ = true;
      OnTubeFilled();
    };
    tube->InitTube(int(i), tubeArrays[i], isHideLevel);
    co_await eng::WaitSeconds(0.05f);
  }
}

void TubeContainer::OnTubeFilled() {
  --fillsPending_;
  // The level counts as built once every tube has its balls, so no tap meets a tube that is
  // still filling.
  if (fillsPending_ > 0 || !relayDone_ || doneInvoked_) return;
  doneInvoked_ = true;
  eng::Log::Info("Create Ball Done");
  if (onCreateBallDone) onCreateBallDone();
}

bool TubeContainer::IsFilling() const {
  return std::any_of(AllTubes.begin(), AllTubes.end(), [](const Tube* t) { return t->IsFilling(); });
}

void TubeContainer::ShowAllBallIfHide() {
  for (Tube* tube : AllTubes) tube->ShowAllBallIfHide();
}

void TubeContainer::Clear(bool reset) {
  for (Tube* tube : AllTubes) {
    // The active test reads the state before the switch-off below, so only tubes that were already
    // free return to the origin.
    if (reset) {
      // A free tube of the pool waits at the origin, where the layout slides it in from; the
      // capture build's tubes keep their cells of the fixed grid, laid out once.
      if (!captureBuild && !tube->GetObject().ActiveSelf()) tube->GetTransform().SetLocalPosition({0, 0, 0});
      tube->GetObject().SetActive(false);
    }
    tube->Clear();
  }
  // Stops a build that is still starting its tubes one after another; the remaining ones would
  // otherwise be filled after the clear.
  StopAllRoutines();
  fillsPending_ = 0;
  model.tubes.resize(AllTubes.size());
  // Runs after the switch-off, so a reset leaves every capacity at 0; without a reset the active
  // tubes keep their capacity and only lose their balls.
  for (Tube* tube : AllTubes) {
    model.tubes[size_t(tube->TubeId)].balls.clear();
    SyncCapacity(*tube);
  }
}

Tube* TubeContainer::IncreaseTube() {
  eng::Log::Info("Increase Tube");
  Tube* found = nullptr;
  for (Tube* tube : AllTubes)
    if (!tube->GetObject().ActiveSelf()) {
      found = tube;
      break;
    }
  if (found) {
    found->GetObject().SetActive(true);
    found->InitTubeSize(0);
    SyncCapacity(*found);
  }
  MarkLayoutDirty();
  return found;
}

void TubeContainer::AddNewPriceTube() {
  // One use adds one slot: the current added tube grows until it reaches the cap, then the next
  // free tube starts at 1. IncreaseTube answers null when no tube is free, and then no size
  // changes.
  if (!currentTubeAdded || currentTubeAdded->TubeSize >= kAddedTubeMaxSize) currentTubeAdded = IncreaseTube();
  if (!currentTubeAdded) return;
  currentTubeAdded->InitTubeSize(currentTubeAdded->TubeSize + 1);
  SyncCapacity(*currentTubeAdded);
  MarkLayoutDirty();
}

int TubeContainer::AddTubeUsesLeft() const {
  // Counts in the same single-slot steps as AddNewPriceTube. If the cap were 4, an added tube of
  // size 1 and two free tubes would leave 3 + 8 = 11 uses.
  int uses = currentTubeAdded ? std::max(kAddedTubeMaxSize - currentTubeAdded->TubeSize, 0) : 0;
  for (const Tube* tube : AllTubes)
    if (!tube->GetObject().ActiveSelf()) uses += kAddedTubeMaxSize;
  return uses;
}

// Asks the model, which is ahead of the ball objects, so the answer does not wait for balls still
// flying.
bool TubeContainer::CheckWin() const { return rules::IsWon(model, census); }

bool TubeContainer::CanAddTube() const { return AddTubeUsesLeft() > 0; }

std::optional<eng::Bounds> TubeContainer::GetTubesBounds() const {
  return eng::SpriteRenderer::BoundsOfActiveSprites(GetObject());
}

}  // namespace nGameplay
