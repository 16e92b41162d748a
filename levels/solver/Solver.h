#pragma once
// Exact solver for one board under the shared move rule. It first looks for any solution with
// a weighted best-first search, then (optionally) proves the minimum number of moves with A*
// and an admissible, consistent lower bound. Both searches keep every state they meet, with
// tubes equal up to order counted as one state, so a search that runs out of states to visit
// has proven that no (shorter) solution exists.
//
// Hidden balls take part as the rule says: the solver knows their colours, but a hidden ball
// never joins a run until it has been revealed at the top of its tube.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/rules/Board.h"

namespace nLevelSolver {

enum class SolveStatus {
  Solved,       // `moves` wins the board
  Unsolvable,   // proven: no sequence of moves wins
  TimedOut,     // the budget ran out before any solution was found
  Unsupported,  // the board is beyond the solver's packing limits (see `message`)
};
const char* ToString(SolveStatus status);

struct SolveOptions {
  // After a solution is found, search for a shorter one until the minimum is proven.
  bool proveOptimal = true;
  // States each search may store (0: no limit). A deterministic budget: results then do not
  // depend on the machine's speed.
  size_t maxStates = 2'000'000;
  // Wall-clock limit for the whole solve in seconds (0: none).
  double maxSeconds = 0;
  // Weight of the lower bound against the moves made in the first search; higher finds a
  // solution faster, lower finds a shorter one.
  int greedyWeight = 2;
};

struct SolveResult {
  SolveStatus status = SolveStatus::TimedOut;
  std::vector<nGameplay::rules::Move> moves;  // 0-based tube indexes of the input board
  bool optimal = false;  // moves.size() is the proven minimum
  int lowerBound = 0;    // proven: no solution has fewer moves
  size_t states = 0;     // states stored over both searches
  double seconds = 0;
  std::string message;   // a short reason for Unsolvable / Unsupported
};

SolveResult Solve(const nGameplay::rules::Board& start, const SolveOptions& options = {});

// The first search of Solve (any solution, no proof of the minimum) run a slice at a time, so
// that a frame loop can spread one search over many frames: each Step works until its time is
// up and returns; the search keeps its states in between. It ends Solved, Unsolvable (every
// reachable state visited), TimedOut (`maxStates` stored first) or Unsupported.
class SliceSolver {
 public:
  explicit SliceSolver(const nGameplay::rules::Board& start, size_t maxStates = 2'000'000);
  ~SliceSolver();
  SliceSolver(const SliceSolver&) = delete;
  SliceSolver& operator=(const SliceSolver&) = delete;

  // Searches on for about `seconds` (at least a few states), or `maxExpansions` states when that
  // comes first; true once the search has ended.
  bool Step(double seconds, size_t maxExpansions = SIZE_MAX);
  bool Done() const;
  // The answer once Done (TimedOut before).
  SolveStatus Status() const;
  size_t States() const;
  // Steps taken so far.
  int Slices() const;

 private:
  struct Search;
  std::unique_ptr<Search> search_;
};

// The lower bound on the moves left that the optimal search uses.
int MovesLowerBound(const nGameplay::rules::Board& board);

// Canonical key of a board: equal for boards that are the same up to tube order (hidden flags
// included). Usable as a set key for duplicate checks; empty when the board cannot be packed.
std::string CanonicalKey(const nGameplay::rules::Board& board);

}  // namespace nLevelSolver
