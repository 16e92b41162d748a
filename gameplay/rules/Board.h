#pragma once
// A whole board on plain data: the tubes of one level with their capacities, built from a
// level record's tube arrays. The solver and the content checks play on it; the game's own
// tubes use the span functions of MoveRules.h directly.
#include <string>
#include <vector>

#include "gameplay/rules/MoveRules.h"

namespace nGameplay::rules {

struct BoardTube {
  std::vector<BallState> balls;  // bottom ball first
  int capacity = 0;

  TubeView View() const { return {balls, capacity}; }
  friend bool operator==(const BoardTube&, const BoardTube&) = default;
};

// One move: the tube indexes of the level record (0-based), as in a record's "steps".
struct Move {
  int from = 0;
  int to = 0;

  friend bool operator==(const Move&, const Move&) = default;
};

struct Board {
  std::vector<BoardTube> tubes;

  // Builds the board from a record's "tubes": one array per tube, top ball first, 0 for an
  // empty slot, array length = capacity. Zeros are dropped wherever they stand. With `hide`,
  // balls are hidden the way the level is filled in hide mode: pushing from the bottom, a ball
  // is hidden when the stack is still below capacity after its push, so a full tube shows only
  // its top ball and a tube that is not full shows none.
  static Board FromTubeArrays(const std::vector<std::vector<int>>& arrays, bool hide = false);

  // The record form of the board (top ball first, zeros for free slots). Hidden flags are lost.
  std::vector<std::vector<int>> ToTubeArrays() const;

  // The census of the balls on the board (zeros not counted).
  Census MakeCensus() const;

  int TubeCount() const { return static_cast<int>(tubes.size()); }
  friend bool operator==(const Board&, const Board&) = default;
};

// A move from one tube to another is allowed when both indexes name tubes of the board, they
// differ, and the target accepts the source's top run (AcceptsDrop).
bool CanMove(const Board& board, Move move, bool moveFree = false);

// Number of balls the move would carry, or 0 when it is not allowed.
int MoveCount(const Board& board, Move move, bool moveFree = false);

// Plays the move when it is allowed and returns the number of balls carried (0: nothing changed).
int ApplyMove(Board& board, Move move, bool moveFree = false);

// Carries `count` balls back from the move's target to its source, whatever the colours: the
// undo of a move that carried `count` balls. Revealed balls stay revealed; the target's new
// top is revealed. Returns the number of balls carried back.
int TakeBack(Board& board, Move move, int count);

// Lifting the top ball of a tube shows it: a hidden top is revealed. Returns its colour id, or
// 0 when the tube is empty or not on the board.
int Lift(Board& board, int tube);

// Shows every hidden ball of one tube (a completed tube, or every tube at a win).
void RevealAll(Board& board, int tube);

// Whether one tube of the board is complete (see IsComplete); false for an index off the board.
bool IsTubeComplete(const Board& board, int tube, const Census& census);

// Every tube complete or empty.
bool IsWon(const Board& board, const Census& census);

// Plays the moves in order; stops at the first move that is not allowed and returns its
// position, or -1 when every move was played.
int ReplayMoves(Board& board, const std::vector<Move>& moves, bool moveFree = false);

// Readable one-line form for logs and test messages: per tube its balls bottom first, '?' after
// a hidden ball, then the capacity, e.g. "[2? 1 /4] [/4]".
std::string Describe(const Board& board);

}  // namespace nGameplay::rules
