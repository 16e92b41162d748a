#include "gameplay/GameplayController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameVfxController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "gameplay/hint/HintController.h"
#include "gameplay/tutorial/TutorialControllers.h"
#include "levels/GameController.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "monetization/SdkBridge.h"
#include "platform/Haptics.h"
#include "playerdata/PersistentData.h"
#include "services/RateGameController.h"
#include "tracking/AdjustEventTracking.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/panels/PopupAdLoading.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiIngame.h"
#include "ui/sound/SoundController.h"

namespace nController {

using nGameplay::Tube;
using nLevelManager::LevelManager;
using nTracker::eLevelAction;
using nTracker::TrackerLogEvent;

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

bool IsCaptureBuild() {
  auto* manager = GameManager::gInstance;
  return manager && manager->isBuildCreative;
}

}  // namespace

void GameplayController::Init() {
  IsMoveFree = false;
  if (!tubeContainer) tubeContainer = nGameplay::TubeContainer::gInstance;
}

void GameplayController::Start() {
  IsPlaying = false;
  if (!tubeContainer) tubeContainer = nGameplay::TubeContainer::gInstance;
  if (tubeContainer) tubeContainer->onSelectTube = [this](Tube* t) { OnClickTube(t); };
}

void GameplayController::OnSingletonDestroy() {
  if (tubeContainer && nGameplay::TubeContainer::gInstance == tubeContainer) tubeContainer->onSelectTube = nullptr;
}

// ---------------------------------------------------------------- level load

void GameplayController::LoadLevel(int level, const nDataConfig::LevelData& record, bool special, bool hide,
                                   bool replay) {
  PlayingLevel = level;
  CurrentLevelData = record;
  IsPlayingSpecialLevel = special;
  IsHideLevel = hide;
  loadRoutine_.Stop();  // a newer load replaces one still running
  loadRoutine_ = StartRoutine(corouLoadLevelAndPlay(replay));
  auto* ingame = nUI::UiIngame::gInstance;
  if (replay) {
    ++ReplayCount;
  } else {
    ReplayCount = 0;
    if (ingame) ingame->ShowBtnSkipLevel(false);
  }
  if (!special && ingame) ingame->ShowBtnSkipLevel(ReplayCount > 2);
}

void GameplayController::ReportLevel(int action, bool zeroCounters) {
  const auto a = eLevelAction(action);
  const int moves = zeroCounters ? 0 : MoveCount, timer = zeroCounters ? 0 : Timer;
  const int addTube = zeroCounters ? 0 : AddTubeCount, undo = zeroCounters ? 0 : UndoCount;
  if (IsPlayingSpecialLevel)
    TrackerLogEvent::LogEventSpecialLevel(PlayingLevel, a, moves, timer, addTube, undo);
  else
    TrackerLogEvent::LogEventNormalLevel(PlayingLevel, a, moves, timer, addTube, undo);
}

eng::Routine GameplayController::corouLoadLevelAndPlay(bool replay) {
  co_await eng::NextFrame();
  MoveCount = 0;
  ReportLevel(int(eLevelAction::_start), /*zeroCounters=*/true);
  IsPlaying = false;
  if (auto* ui = nUI::UiController::gInstance) ui->ShowNone();
  eng::Log::Info("Load Level: " + CurrentLevelData.puzzle_id + "_special: " + BoolText(IsPlayingSpecialLevel) +
                 "_isHide: " + BoolText(IsHideLevel));
  ClearLevel(!replay);
  if (auto* ingame = nUI::UiIngame::gInstance) {
    if (PlayingLevel != 1) ingame->SShow();
    ingame->UpdateTextLevel(IsPlayingSpecialLevel ? "Special" : std::to_string(PlayingLevel));
  }
  SetBallCounts(CurrentLevelData.tubes);
  if (auto* camera = nCamera::CameraCoverBounds::gInstance) camera->SequenceAdjustCamera();
  if (!tubeContainer) {
    eng::Log::Error("Load Level: no board to build the level on");
    co_return;
  }
  tubeContainer->currentTubeAdded = nullptr;
  const bool capture = IsCaptureBuild();
  if (!capture) tubeContainer->SetUpTubeSize(CurrentLevelData.tubes);
  tubeContainer->isHideLevel = IsHideLevel;
  levelBuilt_ = false;
  tubeContainer->StartCreateBall(CurrentLevelData.tubes, [this] { levelBuilt_ = true; });
  co_await eng::NextFrame();
  if (!capture) co_await eng::WaitUntil([this] { return levelBuilt_; });
  eng::Log::Info("add ball done: " + std::to_string(eng::Time::TimeSinceStart()));
  Play();
}

void GameplayController::ClearLevel(bool reset) {
  corouEndGame.Stop();
  if (tubeContainer) tubeContainer->Clear(reset);
  CanContinue = false;
  nGameplay::BallAnimateManager::ClearAnimateList();
  ballCounts.clear();
  selectingTube = nullptr;
  AddTubeCount = UndoCount = Timer = 0;
  IsWin = false;
  nUndoSystem::UndoManager::ClearCommand();
  if (onAddTube) onAddTube();
  if (auto* hint = HintController::gInstance) hint->HideHint();
}

void GameplayController::Play() {
  if (auto* ui = nUI::UiController::gInstance) ui->ShowInGame();
  IsPlaying = true;
  if (auto* hint = HintController::gInstance) {
    hint->SetHintType(PersistentData::PlayingLevel().Value() > 9 ? 1 : 0);
    hint->HideHint();
  }
  if (!IsCaptureBuild()) StartRoutine(corouCheckTutorial());
  if (onPlay) onPlay();
}

eng::Routine GameplayController::corouCheckTutorial() {
  co_await eng::WaitSeconds(1.0f);
  CheckTutorial();
}

void GameplayController::CheckTutorial() {
  const int level = PersistentData::PlayingLevel().Value();
  if (!tubeContainer || tubeContainer->AllTubes.size() < 2) return;
  if (level == 0) {
    if (auto* tutorial = TutorialLevel1Controller::gInstance)
      tutorial->ShowTutorial(tubeContainer->AllTubes[1], tubeContainer->AllTubes[0]);
  } else if (level == 1) {
    if (auto* tutorial = nTutorial::TutorialLevel2Controller::gInstance) tutorial->ShowTutorial();
  }
}

void GameplayController::Update() {
  if (!IsPlaying) return;
  const double now = eng::Time::TimeSinceStart();
  if (now - lastTimeCheckPlay > 1.0) {
    lastTimeCheckPlay = now;
    ++Timer;
  }
}

// ---------------------------------------------------------------- taps

void GameplayController::OnClickTube(Tube* tube) {
  if (!IsPlaying || !tube) return;
  const int topId = tube->GetPeekBallId();
  if (!selectingTube) {
    if (topId == 0) {
      eng::Log::Info("Tube is empty");
    } else if (tube->IsBallMovingInside()) {
      eng::Log::Info("Ball moving inside");
    } else {
      selectingTube = tube;
      tube->MovePeekBallToTopSlot();
    }
  } else if (tube == selectingTube) {
    selectingTube->MovePeekBallFromTopDown();
    selectingTube = nullptr;
  } else if (tube->GetSlotLeft() > 0 && (IsMoveFree || topId == 0 || topId == selectingTube->GetPeekBallId())) {
    if (IsMoveFree) eng::Log::Info("move ok");
    Tube* source = selectingTube;
    selectingTube = nullptr;
    source->TryTransferPeekBallsToTube(tube);
    ++MoveCount;  // every tap that makes a move counts
  } else {
    selectingTube->MovePeekBallFromTopDown();
    selectingTube = tube;
    tube->MovePeekBallToTopSlot();
  }
  if (onMoveDone) onMoveDone();
}

void GameplayController::PutBackSelection() {
  if (!selectingTube) return;
  selectingTube->MovePeekBallFromTopDown();
  selectingTube = nullptr;
}

// ---------------------------------------------------------------- boosters

void GameplayController::IncreaseTube() {
  TrackerLogEvent::LogEventUseBooster(nTracker::eBoosterProduct::_morepillar, nTracker::eBoosterCurrency::_none);
  StartRoutine(corouAddTube());
  ++AddTubeCount;
}

eng::Routine GameplayController::corouAddTube() {
  co_await eng::WaitWhile([] { return nGameplay::BallAnimateManager::Animating(); });
  co_await eng::WaitSeconds(0.5f);
  if (tubeContainer) tubeContainer->AddNewPriceTube();
  if (onAddTube) onAddTube();
}

// ---------------------------------------------------------------- census and win

void GameplayController::SetBallCounts(const std::vector<std::vector<int>>& tubes) {
  ballCounts.clear();
  for (const auto& tube : tubes)
    for (int id : tube) ++ballCounts[id];
}

int GameplayController::GetBallCount(int id) const {
  auto it = ballCounts.find(id);
  return it == ballCounts.end() ? 0 : it->second;
}

void GameplayController::CheckWin() {
  if (!IsPlaying || !tubeContainer || !tubeContainer->CheckWin()) return;
  corouEndGame.Stop();
  corouEndGame = StartRoutine(corouWin());
}

void GameplayController::CheatWin() {
  corouEndGame.Stop();
  corouEndGame = StartRoutine(corouWin());
}

void GameplayController::AdvanceLevelCounter() {
  if (!pendingAdvance_) return;
  pendingAdvance_ = false;
  if (IsPlayingSpecialLevel) {
    LevelManager::IncreaseSpecialLevel();
  } else {
    if (onWinNormalLevel) onWinNormalLevel();
    LevelManager::IncreaseNormalLevel();
  }
}

eng::Routine GameplayController::corouWin() {
  if (IsWin) co_return;
  IsWin = true;
  pendingAdvance_ = true;  // from here on the win is kept even if the game stops
  if (IsHideLevel && tubeContainer) tubeContainer->ShowAllBallIfHide();
  if (auto* hint = HintController::gInstance) hint->HideHint();
  if (auto* ingame = nUI::UiIngame::gInstance) ingame->ShowUI(false);
  ReportLevel(int(eLevelAction::_finish));
  if (!IsPlayingSpecialLevel) nTracker::AdjustEventTracking::OnWinLevel(PlayingLevel);
  IsPlaying = false;

  co_await eng::WaitSeconds(1.0f);
  if (auto* vfx = nGameplay::GameVfxController::gInstance) vfx->PlayWinVfx();
  if (auto* sound = SoundController::gInstance) sound->PlayConfetti();
  if (PersistentData::Vibration().Value()) platform::Haptics::Vibrate(platform::Haptics::kLongPulseMs);

  co_await eng::WaitSeconds(1.5f);
  if (RateGameController::CheckShowRateGame()) {
    RateGameController::ShowRateGame();
    co_await eng::WaitSeconds(1.0f);
    GameController::EndGame();
  } else {
    nUI::PopupAdLoading::Show();
    SdkBridge::ShowInterstitial(SdkBridge::Once([] {  // exactly one close reaches the flow
                                  nUI::PopupAdLoading::Hide();
                                  GameController::EndGame();
                                }),
                                "ingame_to_endgame");
  }
  AdvanceLevelCounter();
}

void GameplayController::OnApplicationPause(bool paused) {
  if (paused) AdvanceLevelCounter();
}

void GameplayController::OnApplicationQuit() { AdvanceLevelCounter(); }

// ---------------------------------------------------------------- replay, skip, quit

void GameplayController::Replay() {
  ReportLevel(int(eLevelAction::_replay));
  LoadLevel(PlayingLevel, CurrentLevelData, IsPlayingSpecialLevel, IsHideLevel, true);
}

void GameplayController::ForceNextLevel() {
  if (!IsPlayingSpecialLevel) LevelManager::IncreaseNormalLevel();
  auto record = LevelManager::GetPlayingLevelData();
  if (!record) {
    eng::Log::Error("ForceNextLevel: no level record for the next level");
    return;
  }
  const int a = PersistentData::PlayingLevel().Value();
  LoadLevel(a + 1, *record, false, LevelManager::IsHideLevel(a), false);
}

void GameplayController::QuitLevel() {
  if (IsPlayingSpecialLevel) {
    CanContinue = false;
    ClearLevel(true);
  } else {
    CanContinue = true;
  }
  IsPlaying = false;
  ReportLevel(int(eLevelAction::_quit));
}

}  // namespace nController
