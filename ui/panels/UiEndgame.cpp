#include "ui/panels/UiEndgame.h"

#include "engine/core/Random.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/ui/UIImage.h"
#include "gameplay/GameplayController.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/PanelArt.h"
#include "ui/unlock/UiUnlockProgressController.h"

namespace nUI {

using namespace nPanelArt;

void UiEndgame::Build() {
  if (!gInstance) gInstance = this;
  coinSlot = &AddHolder(*panelGroup, "CoinSlot", {{0, 1}, {0, 1}, {40, -44}, {330, 112}});
  // A light shade over the board, so the texts read over the tubes; the confetti still shows
  // through.
  auto& shade = AddStretched(*panelGroup, "Shade");
  auto& shadeImage = shade.AddComponent<eng::UIImage>();
  shadeImage.SetColor(kBoardShade);
  shadeImage.SetRaycastTarget(false);
  shade.SetSiblingIndex(0);  // behind the coin counter too
  groupUI = &AddStretched(*panelGroup, "GroupUI");
  auto& content = AddStretched(*groupUI, "Content");

  struct StarPlace {
    const char* name;
    eng::Vec2 at;
    float size;
    float delay;
  };
  // The cheer at the top, Next at the bottom (where the booster bar stood): the middle stays
  // open for the board and the confetti.
  for (const StarPlace& star : {StarPlace{"StarLeft", {-200, -250}, 160, 0.15f}, StarPlace{"StarMiddle", {0, -200}, 210, 0.3f},
                                StarPlace{"StarRight", {200, -250}, 160, 0.45f}}) {
    AddImage(content, star.name, "star", {{0.5f, 1}, {0.5f, 0.5f}, star.at, {star.size, star.size}});
    AddPopInTween(GetObject(), std::string("PanelGroup/GroupUI/Content/") + star.name, star.delay);
  }

  lblPerfect = &AddLabel(content, "TxtPerfect", {{0.5f, 1}, {0.5f, 0.5f}, {0, -430}, {1040, 200}}, 140, randomText.front(), kGold);
  txtPerfect = lblPerfect->text.Get();
  txtPerfect->SetOutline(7, eng::Color{0.45f, 0.18f, 0.02f, 1});
  txtPerfect->SetShadow({0, -10}, kShadowInk);
  AddPopInTween(GetObject(), "PanelGroup/GroupUI/Content/TxtPerfect", 0.05f, 0.45f);

  auto& done = AddHolder(content, "LevelDone", {{0.5f, 1}, {0.5f, 0.5f}, {0, -600}, {520, 120}});
  AddSliced(done, "Tray", "tray", Centre({0, 0}, {520, 120}));
  AddImage(done, "Check", "icon_check", Centre({-190, 2}, {76, 76}), kGreen);
  lblLevel = &AddLabel(done, "TxtLevel", Centre({40, 2}, {400, 120}), 64);
  txtLevel = lblLevel->text.Get();

  progressSlot = &AddHolder(content, "ProgressSlot", {{0.5f, 0}, {0.5f, 0.5f}, {0, 700}, {840, 260}});
  unlockProgress = &nUnlockProgress::BuildUnlockProgress(*progressSlot);
  unlockProgress->rewardChain = &rewardChain;
  unlockProgress->sinkRoom = 50;  // down to just above Next
  AnimateProgress.push_back([this]() -> eng::Routine {
    if (unlockProgress) unlockProgress->AnimateProgress({});  // its rewards join the chain as bars fill
    co_return;
  });
  btnNext = &AddButton(content, "BtnNext", {{0.5f, 0}, {0.5f, 0.5f}, {0, 400}, {620, 210}},
                       Look(kGreen, "", "Endgame.Next", 92),
                       [this] { ClickNextLevel(); });
  AddShowHideTweens(GetObject(), "PanelGroup/GroupUI/Content");
}

void UiEndgame::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

void UiEndgame::ShowGroupUI(bool show) {
  if (groupUI) groupUI->SetActive(show);
}

const std::string& UiEndgame::PerfectKey() const {
  static const std::string none;
  return lblPerfect ? lblPerfect->LocalizationKey : none;
}

void UiEndgame::OnShown() {
  ShowGroupUI(true);
  if (lblPerfect && !randomText.empty())
    lblPerfect->SetKey(randomText[eng::Random::UniformIndex(eng::Random::Generator(), randomText.size())]);
  if (lblLevel) {
    const auto* gameplay = nController::GameplayController::gInstance;
    if (gameplay && gameplay->IsPlayingSpecialLevel)
      lblLevel->SetKey("SpecialLevel.Title", {});
    else  // the counter has already moved on: its value is the number of the level just done
      lblLevel->SetKey("Gameplay.Level", {std::to_string(nController::PersistentData::PlayingLevel().Value())});
  }
  StopRoutine(sequence_);
  rewardChain.Clear();
  if (btnNext) btnNext->SetActive(false);
  if (unlockProgress) unlockProgress->ShowUnlockProgress(nController::PersistentData::PlayingLevel().Value());
  sequence_ = StartRoutine(corouShowNext());
}

void UiEndgame::HHide() {
  StopRoutine(sequence_);
  rewardChain.Clear();
  PanelUI::HHide();
}

eng::Routine UiEndgame::corouShowNext() {
  co_await eng::WaitSeconds(kNextDelay);
  // Copied: a step may add to the list for the next time.
  const auto steps = AnimateProgress;
  for (const auto& step : steps)
    if (step) co_await step();
  co_await eng::WaitUntil([this] { return rewardChain.Idle(); });
  if (!btnNext) co_return;
  eng::Transform& transform = btnNext->GetTransform();
  eng::DOKill(transform);
  transform.SetLocalScale({0, 0, 1});
  btnNext->SetActive(true);
  eng::DOScale(transform, eng::Vec3{1, 1, 1}, kNextGrowSeconds).SetEase(eng::Ease::OutBack);
}

}  // namespace nUI
