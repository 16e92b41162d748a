/*
 * Runs a level from load to win or quit. LoadLevel keeps the request and starts a routine that
 * checks the level data, clears the old board, builds the new one and calls Play. From then on the
 * container's signals drive the game: taps go to OnClickTube, and landed balls go to
 * OnBallArrived, which looks for a win. IsPlaying gates taps, the timer and the win check, while
 * IsWin keeps a win from being stored twice. Work that waits, such as a load or an added tube,
 * sits in routines that must be stopped before the board under them changes.
 */
#include "gameplay/GameplayController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "gameplay/hint/HintController.h"
#include "gameplay/tutorial/TutorialControllers.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "playerdata/PersistentData.h"
#include "tracking/AdjustEventTracking.h"
#include "tracking/TrackerLogEvent.h"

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

// The capture board is used only in a capture build that has one set. If no board was found by
// Init, the container's instance is asked for once more.
void GameplayController::Start() {
  IsPlaying = false;
  nGameplay::TubeContainer* board = IsCaptureBuild() && tubeContainerCapture ? tubeContainerCapture : tubeContainer;
  SetContainer(board ? board : nGameplay::TubeContainer::gInstance);
}

void GameplayController::SetContainer(nGameplay::TubeContainer* container) {
  tubeContainer = container;
  // The old board is let go before the null check, so it can no longer send taps or arrivals even
  // when no new board takes its place.
  tapSubscription_.Reset();
  arrivalSubscription_.Reset();
  if (!tubeContainer) return;
  tapSubscription_ = tubeContainer->onSelectTube.Connect([this](Tube* t) { OnClickTube(t); });
  arrivalSubscription_ =
      tubeContainer->onBallArrived.Connect([this](Tube* t, bool complete) { OnBallArrived(t, complete); });
}

// ---------------------------------------------------------------- level load

void GameplayController::LoadLevel(int level, const nDataConfig::LevelData& record, bool special, bool hide,
                                   bool replay) {
  // These fields outlive the call: the routine reads them after its first wait, and Replay loads
  // from them again.
  PlayingLevel = level;
  CurrentLevelData = record;
  IsPlayingSpecialLevel = special;
  IsHideLevel = hide;
  loadRoutine_.Stop();  // a newer load replaces one still running
  loadRoutine_ = StartRoutine(corouLoadLevelAndPlay(replay));
  if (replay) {
    ++ReplayCount;
  } else {
    ReplayCount = 0;
    onSkipOffered.Raise(false);
  }
  // The skip is offered from the third replay in a row: counts 1 and 2 raise false, 3 raises true.
  // Loading without replay starts the count again.
  if (!special) onSkipOffered.Raise(ReplayCount > 2);
}

// The start of a level is reported while the counters still hold the previous level's numbers, so
// that call asks for zeros.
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
  // Taps, the timer and win checks stay off from here until Play.
  IsPlaying = false;
  // An empty text means the board can be built. Otherwise the old board is cleared, the refusal is
  // raised and IsPlaying stays false.
  const std::string problem =
      tubeContainer ? tubeContainer->BuildProblem(CurrentLevelData.tubes) : std::string("there is no board");
  if (!problem.empty()) {
    eng::Log::Error("Load Level: " + CurrentLevelData.puzzle_id + " cannot be played: " + problem);
    ClearLevel(true);
    onLevelRefused.Raise(problem);
    co_return;
  }
  // ClearLevel resets the other counters but not this one.
  MoveCount = 0;
  ReportLevel(int(eLevelAction::_start), /*zeroCounters=*/true);
  onLevelLoad.Raise();
  eng::Log::Info("Load Level: " + CurrentLevelData.puzzle_id + "_special: " + BoolText(IsPlayingSpecialLevel) +
                 "_isHide: " + BoolText(IsHideLevel));
  ClearLevel(!replay);
  // Must follow ClearLevel, which empties the census.
  SetBallCounts(CurrentLevelData.tubes);
  if (auto* camera = nCamera::CameraCoverBounds::gInstance) camera->SequenceAdjustCamera();
  tubeContainer->currentTubeAdded = nullptr;
  const bool capture = IsCaptureBuild();
  if (!capture) tubeContainer->SetUpTubeSize(CurrentLevelData.tubes);
  tubeContainer->isHideLevel = IsHideLevel;
  // Reset before the build starts, so a callback that fires during StartCreateBall itself is not
  // lost.
  levelBuilt_ = false;
  tubeContainer->StartCreateBall(CurrentLevelData.tubes, [this] { levelBuilt_ = true; });
  co_await eng::NextFrame();
  // A capture build goes on after a single frame and does not wait for the balls to be reported
  // done.
  if (!capture) co_await eng::WaitUntil([this] { return levelBuilt_; });
  eng::Log::Info("add ball done: " + std::to_string(eng::Time::TimeSinceStart()));
  onLevelBuilt.Raise();
  Play();
}

void GameplayController::ClearLevel(bool reset) {
  corouEndGame.Stop();
  // A booster use still waiting must not grow the next board.
  for (auto& routine : addTubeRoutines_) routine.Stop();
  addTubeRoutines_.clear();
  if (tubeContainer) tubeContainer->Clear(reset);
  CanContinue = false;
  // A ball left in the list would keep Animating true, and an added tube would wait for it without
  // end.
  nGameplay::BallAnimateManager::ClearAnimateList();
  if (tubeContainer) tubeContainer->census = {};
  selectingTube = nullptr;
  AddTubeCount = UndoCount = Timer = 0;
  IsWin = false;
  // Undo steps recorded on the old board must not be played back on the next one.
  nUndoSystem::UndoManager::ClearCommand();
  // No tube was added here, so a listener cannot take this signal as proof of one; the counters
  // and waiting uses have just been reset.
  onAddTube.Raise();
  if (auto* hint = HintController::gInstance) hint->HideHint();
}

void GameplayController::Play() {
  // Set before the CheckWin below, which does nothing while IsPlaying is false.
  IsPlaying = true;
  if (auto* hint = HintController::gInstance) {
    // The stored level counts from 0: values 0 to 9 give hint type 0, and 10 onward gives type 1.
    hint->SetHintType(PersistentData::PlayingLevel().Value() > 9 ? 1 : 0);
    hint->HideHint();
  }
  if (!IsCaptureBuild()) StartRoutine(corouCheckTutorial());
  onPlay.Raise();
  // A board solved while the player was away (Home in the middle of a move) is won now.
  CheckWin();
}

eng::Routine GameplayController::corouCheckTutorial() {
  co_await eng::WaitSeconds(1.0f);
  CheckTutorial();
}

void GameplayController::CheckTutorial() {
  const int level = PersistentData::PlayingLevel().Value();
  // The first tutorial needs tubes 0 and 1, so a smaller board shows none.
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
  // Adds one step at most per frame, and time away from play is not made up: after a pause of 30
  // seconds the timer gains 1, not 30.
  if (now - lastTimeCheckPlay > 1.0) {
    lastTimeCheckPlay = now;
    ++Timer;
  }
}

// ---------------------------------------------------------------- taps

void GameplayController::OnClickTube(Tube* tube) {
  if (!IsPlaying || !tube || !tubeContainer) return;
  // Legality is judged on the model, not on the ball objects, which may still be in flight.
  const nGameplay::rules::Board& board = tubeContainer->model;
  if (tube->TubeId < 0 || tube->TubeId >= board.TubeCount()) return;
  // An id of 0 means the tube has no ball.
  const int topId = nGameplay::rules::PeekId(board.tubes[size_t(tube->TubeId)].balls);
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
  } else if (nGameplay::rules::CanMove(board, {selectingTube->TubeId, tube->TubeId}, IsMoveFree)) {
    if (IsMoveFree) eng::Log::Info("move ok");
    Tube* source = selectingTube;
    // Cleared before the transfer, so that a win reached from inside it does not make
    // PutBackSelection push a ball down in the source tube.
    selectingTube = nullptr;
    source->TryTransferPeekBallsToTube(tube, IsMoveFree);
    ++MoveCount;  // every tap that makes a move counts
  } else {
    // A move that is not allowed changes the selection instead: the lifted ball goes back and the
    // tapped tube lifts its own.
    selectingTube->MovePeekBallFromTopDown();
    selectingTube = tube;
    tube->MovePeekBallToTopSlot();
  }
  // Raised for every tap that passes the checks at the top, including one that only lifts a ball
  // or hits an empty tube. MoveCount is what counts real moves.
  onMoveDone.Raise();
}

void GameplayController::PutBackSelection() {
  if (!selectingTube) return;
  selectingTube->MovePeekBallFromTopDown();
  selectingTube = nullptr;
}

// ---------------------------------------------------------------- boosters

void GameplayController::IncreaseTube() {
  TrackerLogEvent::LogEventUseBooster(nTracker::eBoosterProduct::_morepillar, nTracker::eBoosterCurrency::_none);
  // Finished routines are dropped here so the list does not grow with each use.
  std::erase_if(addTubeRoutines_, [](const eng::RoutineHandle& routine) { return !routine.IsRunning(); });
  addTubeRoutines_.push_back(StartRoutine(corouAddTube()));
  ++AddTubeCount;
}

// Uses still waiting are counted against those left, since their tubes are not on the board yet.
// With one use left and one waiting, 1 > 1 is false and another is refused.
bool GameplayController::CanIncreaseTube() const {
  if (!tubeContainer) return false;
  const auto onTheirWay = std::count_if(addTubeRoutines_.begin(), addTubeRoutines_.end(),
                                        [](const eng::RoutineHandle& routine) { return routine.IsRunning(); });
  return tubeContainer->AddTubeUsesLeft() > onTheirWay;
}

eng::Routine GameplayController::corouAddTube() {
  co_await eng::WaitWhile([] { return nGameplay::BallAnimateManager::Animating(); });
  // The flights are not checked again after this pause. One that starts meanwhile still lands on
  // its slot, because Ball rebuilds its path from where the tubes stand at every step.
  co_await eng::WaitSeconds(0.5f);
  if (tubeContainer) tubeContainer->AddNewPriceTube();
  onAddTube.Raise();
}

// ---------------------------------------------------------------- census and win

const nGameplay::rules::Census& GameplayController::ballCounts() const {
  // Gives callers an empty census to refer to when there is no board, so the returned reference is
  // valid either way.
  static const nGameplay::rules::Census kNone;
  return tubeContainer ? tubeContainer->census : kNone;
}

void GameplayController::SetBallCounts(const std::vector<std::vector<int>>& tubes) {
  if (tubeContainer) tubeContainer->census = nGameplay::rules::Census::FromTubeArrays(tubes);
}

int GameplayController::GetBallCount(int id) const { return ballCounts().Count(id); }

void GameplayController::OnBallArrived(Tube* tube, bool complete) {
  // The completed tube is announced before the win check, so listeners hear of the last tube
  // before onWin.
  if (complete) onTubeCompleted.Raise(tube);
  CheckWin();
}

void GameplayController::CheckWin() {
  if (!IsPlaying || !tubeContainer || !tubeContainer->CheckWin()) return;
  Win();
}

// Skips both the board test and the IsPlaying check; only the IsWin guard in Win still applies.
void GameplayController::CheatWin() { Win(); }

void GameplayController::Win() {
  if (IsWin) return;
  IsWin = true;
  IsPlaying = false;
  // With play stopped no tap could put a lifted ball back, so it is returned here.
  PutBackSelection();
  if (IsHideLevel && tubeContainer) tubeContainer->ShowAllBallIfHide();
  if (auto* hint = HintController::gInstance) hint->HideHint();
  // Stored before anything reports it: a process killed in between keeps the level won.
  StoreWin();
  ReportLevel(int(eLevelAction::_finish));
  if (!IsPlayingSpecialLevel) nTracker::AdjustEventTracking::OnWinLevel(PlayingLevel);
  onWin.Raise();
}

void GameplayController::StoreWin() {
  // A special level moved its sequence on when it was offered and taken: its win stores nothing.
  if (IsPlayingSpecialLevel) return;
  // Raised before the level advances, so listeners run while the level just won is still the
  // current one.
  onWinNormalLevel.Raise();
  LevelManager::IncreaseNormalLevel();
}

bool GameplayController::RebuildTubeGrid(int ballsPerTube, int rows, int cols) {
  if (!IsCaptureBuild() || !tubeContainer || !tubeContainer->captureBuild) {
    eng::Log::Error("RebuildTubeGrid: the fixed tube grid exists only in the capture build");
    return false;
  }
  // A load part way through would otherwise go on building on the grid that is about to be
  // resized.
  loadRoutine_.Stop();
  IsPlaying = false;
  ClearLevel(true);
  tubeContainer->SetUpTubeSize(ballsPerTube, rows, cols);
  // Loads the same level again on the new grid, if one was loaded before. It does not count as a
  // replay, so ReplayCount returns to 0.
  if (!CurrentLevelData.tubes.empty())
    LoadLevel(PlayingLevel, CurrentLevelData, IsPlayingSpecialLevel, IsHideLevel, false);
  return true;
}

// ---------------------------------------------------------------- replay, skip, quit

void GameplayController::Replay() {
  // Reported before the load, while the counters still describe the attempt being given up.
  ReportLevel(int(eLevelAction::_replay));
  LoadLevel(PlayingLevel, CurrentLevelData, IsPlayingSpecialLevel, IsHideLevel, true);
}

void GameplayController::ForceNextLevel() {
  // A won level has stored its advance already: the next level is the current one.
  if (!IsPlayingSpecialLevel && !IsWin) LevelManager::IncreaseNormalLevel();
  auto record = LevelManager::GetPlayingLevelData();
  if (!record) {
    eng::Log::Error("ForceNextLevel: no level record for the next level");
    onLevelRefused.Raise("no level record");
    return;
  }
  const int a = PersistentData::PlayingLevel().Value();
  // The stored level counts from 0 and PlayingLevel from 1, so a stored 4 is loaded as level 5,
  // while IsHideLevel takes the stored number.
  LoadLevel(a + 1, *record, false, LevelManager::IsHideLevel(a), false);
}

// A special level is thrown away on leaving, while a normal one stays on the board with
// CanContinue set so it can be taken up again.
void GameplayController::QuitLevel() {
  if (IsPlayingSpecialLevel) {
    CanContinue = false;
    ClearLevel(true);
  } else {
    CanContinue = true;
    // The board is kept as it stands: a lifted ball goes back and every ball in flight lands on
    // its slot now, so nothing is left stranded while the board is away.
    PutBackSelection();
    if (tubeContainer) tubeContainer->SettleBalls();
  }
  IsPlaying = false;
  ReportLevel(int(eLevelAction::_quit));
}

}  // namespace nController
