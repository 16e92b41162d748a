/*
 * Judges whether the level on screen can still be won and signals each change of that verdict.
 * Update runs the cycle: it forgets everything when no level is played, does nothing while balls
 * are moving, and hands a board that differs from the judged one to Judge. Judge settles the cheap
 * cases at once and starts a solver search for the rest, which Step advances by one slice per
 * Update until it ends. Verdict changes go through SetVerdict, so listeners hear of each one.
 */
#include "gameplay/stuck/StuckBoardCheck.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "levels/solver/Solver.h"

namespace nController {

using nGameplay::rules::Board;

bool AnyMoveLeft(const Board& board, bool moveFree) {
  for (int from = 0; from < board.TubeCount(); ++from)
    for (int to = 0; to < board.TubeCount(); ++to)
      if (nGameplay::rules::CanMove(board, {from, to}, moveFree)) return true;
  return false;
}

Board WithoutUnusedTubes(const Board& board) {
  Board used;
  std::copy_if(board.tubes.begin(), board.tubes.end(), std::back_inserter(used.tubes),
               [](const nGameplay::rules::BoardTube& tube) { return tube.capacity > 0; });
  return used;
}

namespace {

int TotalCapacity(const Board& board) {
  return std::accumulate(board.tubes.begin(), board.tubes.end(), 0,
                         [](int sum, const nGameplay::rules::BoardTube& tube) { return sum + tube.capacity; });
}

}  // namespace

StuckBoardCheck::StuckBoardCheck() = default;
StuckBoardCheck::~StuckBoardCheck() = default;

void StuckBoardCheck::OnSingletonDestroy() { search_.reset(); }

bool StuckBoardCheck::BoardAtRest() {
  const auto* gameplay = GameplayController::gInstance;
  const auto* container = gameplay ? gameplay->tubeContainer : nullptr;
  if (!gameplay || !container || !gameplay->IsPlaying || gameplay->IsWin) return false;
  // The capture build's fixed board is arranged for pictures, not play: nothing judges it.
  if (container->captureBuild) return false;
  if (nGameplay::BallAnimateManager::Animating() || container->IsFilling()) return false;
  return std::none_of(container->AllTubes.begin(), container->AllTubes.end(),
                      [](const nGameplay::Tube* tube) { return tube->IsBallMovingInside(); });
}

void StuckBoardCheck::Update() {
  const auto* gameplay = GameplayController::gInstance;
  if (!gameplay || !gameplay->IsPlaying) {
    Forget();  // a level ended, is loading or was left: the next one is judged afresh
    return;
  }
  // A search under way pauses here while balls move, and the last verdict stands until the board
  // rests again.
  if (!BoardAtRest()) return;
  const Board& board = gameplay->tubeContainer->model;
  // The judged board is kept as a copy, so a move, an undo or an added tube shows up as a
  // difference; the free-move flag is compared too because it changes which moves count.
  if (!judged_ || *judged_ != board || judgedMoveFree_ != gameplay->IsMoveFree) Judge(board, gameplay->IsMoveFree);
  if (search_) Step();
}

void StuckBoardCheck::Judge(const Board& board, bool moveFree) {
  // Taking a move back or adding a tube is the player answering: a board still stuck after it
  // is told again.
  const size_t undoDepth = nUndoSystem::UndoManager::stackCommand.size();
  const int capacity = TotalCapacity(board);
  // Undo depth falling from 7 to 6 means a move was taken back, and total capacity rising from 16
  // to 20 means room for 4 balls was added; either lets onBoardStuck fire again.
  if (judged_ && (undoDepth < judgedUndoDepth_ || capacity > judgedCapacity_)) told_ = false;
  judged_ = board;
  judgedMoveFree_ = moveFree;
  judgedUndoDepth_ = undoDepth;
  judgedCapacity_ = capacity;
  search_.reset();
  // Passing through Unknown makes a second Stuck in a row a real change, which SetVerdict would
  // otherwise drop.
  SetVerdict(eVerdict::Unknown);

  const auto* gameplay = GameplayController::gInstance;
  if (nGameplay::rules::IsWon(board, gameplay->ballCounts())) return;  // the win takes it from here
  if (!AnyMoveLeft(board, moveFree)) {
    SetVerdict(eVerdict::Stuck);
    return;
  }
  // With every colour allowed onto every colour the solver's rule is not the board's: no verdict.
  if (moveFree) return;
  search_ = std::make_unique<nLevelSolver::SliceSolver>(WithoutUnusedTubes(board), maxStates);
}

void StuckBoardCheck::Step() {
  if (!search_->Step(secondsPerFrame)) return;
  const nLevelSolver::SolveStatus status = search_->Status();
  if (status == nLevelSolver::SolveStatus::TimedOut || status == nLevelSolver::SolveStatus::Unsupported)
    eng::Log::Info("Stuck check: no answer within " + std::to_string(maxStates) + " states");
  // The status was copied above because this destroys the solver; dropping it before the verdict
  // means listeners find IsSearching false.
  search_.reset();
  if (status == nLevelSolver::SolveStatus::Solved) SetVerdict(eVerdict::Winnable);
  if (status == nLevelSolver::SolveStatus::Unsolvable) SetVerdict(eVerdict::Stuck);
}

void StuckBoardCheck::SetVerdict(eVerdict verdict) {
  if (verdict == verdict_) return;
  verdict_ = verdict;
  onVerdictChange.Raise(verdict);
  if (verdict != eVerdict::Stuck || told_) return;
  told_ = true;
  eng::Log::Info("Board stuck");
  onBoardStuck.Raise();
}

void StuckBoardCheck::Forget() {
  judged_.reset();
  search_.reset();
  told_ = false;
  SetVerdict(eVerdict::Unknown);
}

}  // namespace nController
