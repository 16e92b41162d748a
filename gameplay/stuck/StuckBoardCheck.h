#pragma once
// Tells when the board can no longer be won as it stands. Whenever the board has come to rest
// in a state it has not judged yet, it asks the move rule whether any move is left (none: the
// board is stuck at once), and otherwise lets the solver search every state the board can
// reach, a slice of at most `secondsPerFrame` each frame, so no frame waits for it. A search
// that visits every reachable state without a win proves the board stuck; one that finds a win
// proves it winnable; one that runs out of `maxStates` says nothing.
//
// It works only while the level is played and no ball flies or is being filled in, so the
// judged board is the one on screen; until a new board is judged, the verdict speaks of the
// board before the last move (a move never makes a stuck board winnable). The solver knows the hidden balls (the board's state holds
// their colours); the verdict says only whether the board can be won.
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/Signal.h"
#include "gameplay/rules/Board.h"
#include "ui/toolkit/Singleton.h"

namespace nLevelSolver {
class SliceSolver;
}

namespace nController {

class StuckBoardCheck : public lib::tarn::sSingleton<StuckBoardCheck> {
 public:
  enum class eVerdict { Unknown, Winnable, Stuck };

  // The solver's share of one frame, in seconds.
  double secondsPerFrame = 0.002;
  // States one search may store before it gives up (saying nothing): about 100 bytes each.
  size_t maxStates = 100'000;

  // Every change of the verdict (back to Unknown whenever the board changes).
  eng::Signal<eVerdict> onVerdictChange;
  // The board has just been proven stuck, and the player has not been told so since the level
  // started, since their last undo or since a tube was added: moves made on a stuck board keep
  // it stuck, so they are not told again.
  eng::Signal<> onBoardStuck;

  StuckBoardCheck();
  ~StuckBoardCheck() override;

  eVerdict Verdict() const { return verdict_; }
  bool IsStuck() const { return verdict_ == eVerdict::Stuck; }
  // A search is under way.
  bool IsSearching() const { return search_ != nullptr; }

  void Update() override;

 protected:
  void OnSingletonDestroy() override;

 private:
  // The board is at rest in a level being played: the state it shows is the state to judge.
  static bool BoardAtRest();
  void Judge(const nGameplay::rules::Board& board, bool moveFree);
  void Step();
  void SetVerdict(eVerdict verdict);
  void Forget();

  std::optional<nGameplay::rules::Board> judged_;
  bool judgedMoveFree_ = false;
  std::unique_ptr<nLevelSolver::SliceSolver> search_;
  eVerdict verdict_ = eVerdict::Unknown;
  bool told_ = false;
  size_t judgedUndoDepth_ = 0;
  int judgedCapacity_ = 0;
};

// Whether any move is allowed on the board (the move rule's answer for every pair of tubes).
bool AnyMoveLeft(const nGameplay::rules::Board& board, bool moveFree = false);

// The board without the tubes of no capacity (the pool's unused tubes), as the solver takes it.
nGameplay::rules::Board WithoutUnusedTubes(const nGameplay::rules::Board& board);

}  // namespace nController
