/*
 * Converts a level record's tube arrays into stacks and back, and plays moves on those stacks by
 * tube index. The move functions check the indexes first, then leave the colour, room and carry
 * decisions to the shared rule functions. Moves only shift balls between tubes, so a census taken
 * once stays valid for the completion and win tests.
 */
#include "gameplay/rules/Board.h"

#include <algorithm>

namespace nGameplay::rules {

Board Board::FromTubeArrays(const std::vector<std::vector<int>>& arrays, bool hide) {
  Board board;
  board.tubes.reserve(arrays.size());
  for (const auto& array : arrays) {
    BoardTube tube;
    tube.capacity = static_cast<int>(array.size());
    // The array runs from the top down; the stack is filled from the bottom up.
    for (auto it = array.rbegin(); it != array.rend(); ++it) {
      if (*it == 0) continue;
      tube.balls.push_back({*it, false});
      // The size is read after the push: with `hide`, {3, 1, 2, 2} hides the balls pushed at sizes
      // 1 to 3 and shows the 3, while {0, 0, 1, 2} stops at size 2 and hides both.
      if (hide && static_cast<int>(tube.balls.size()) < tube.capacity) tube.balls.back().hidden = true;
    }
    board.tubes.push_back(std::move(tube));
  }
  return board;
}

std::vector<std::vector<int>> Board::ToTubeArrays() const {
  std::vector<std::vector<int>> arrays;
  arrays.reserve(tubes.size());
  for (const BoardTube& tube : tubes) {
    // TakeBack does not check room, so a stack can exceed its capacity; taking the larger size
    // keeps the subtraction below from wrapping around.
    std::vector<int> array(static_cast<size_t>(std::max(tube.capacity, static_cast<int>(tube.balls.size()))), 0);
    // Capacity 4 with the stack 2, 1 gives free = 2 and the array {0, 0, 1, 2}.
    const size_t free = array.size() - tube.balls.size();
    // Top ball first: the last ball of the stack lands right after the free slots.
    for (size_t i = 0; i < tube.balls.size(); ++i) array[free + i] = tube.balls[tube.balls.size() - 1 - i].id;
    arrays.push_back(std::move(array));
  }
  return arrays;
}

Census Board::MakeCensus() const {
  Census census;
  for (const BoardTube& tube : tubes)
    for (const BallState& ball : tube.balls) census.Add(ball.id);
  return census;
}

namespace {

bool NamesTube(const Board& board, int index) { return index >= 0 && index < board.TubeCount(); }

}  // namespace

bool CanMove(const Board& board, Move move, bool moveFree) {
  if (!NamesTube(board, move.from) || !NamesTube(board, move.to) || move.from == move.to) return false;
  const BoardTube& source = board.tubes[static_cast<size_t>(move.from)];
  const BoardTube& target = board.tubes[static_cast<size_t>(move.to)];
  return AcceptsDrop(source.balls, target.View(), moveFree);
}

int MoveCount(const Board& board, Move move, bool moveFree) {
  if (!CanMove(board, move, moveFree)) return 0;
  return CarryCount(board.tubes[static_cast<size_t>(move.from)].balls, board.tubes[static_cast<size_t>(move.to)].View());
}

int ApplyMove(Board& board, Move move, bool moveFree) {
  const int count = MoveCount(board, move, moveFree);
  // An allowed move has a ball to lift and a free slot, so it carries at least one; 0 therefore
  // always means not allowed, which ReplayMoves relies on.
  if (count == 0) return 0;
  return ApplyMove(board.tubes[static_cast<size_t>(move.from)].balls, board.tubes[static_cast<size_t>(move.to)].balls,
                   count);
}

int TakeBack(Board& board, Move move, int count) {
  if (!NamesTube(board, move.from) || !NamesTube(board, move.to) || move.from == move.to || count <= 0) return 0;
  // Source and target are swapped. Popping the carried balls again reverses their order a second
  // time, so they return to the order they had before the move.
  return ApplyMove(board.tubes[static_cast<size_t>(move.to)].balls, board.tubes[static_cast<size_t>(move.from)].balls,
                   count);
}

int Lift(Board& board, int tube) {
  if (!NamesTube(board, tube)) return 0;
  auto& balls = board.tubes[static_cast<size_t>(tube)].balls;
  // An empty stack needs no check here: RevealTop leaves it alone and PeekId answers 0.
  RevealTop(balls);
  return PeekId(balls);
}

void RevealAll(Board& board, int tube) {
  if (!NamesTube(board, tube)) return;
  for (BallState& ball : board.tubes[static_cast<size_t>(tube)].balls) ball.hidden = false;
}

bool IsTubeComplete(const Board& board, int tube, const Census& census) {
  return NamesTube(board, tube) && IsComplete(board.tubes[static_cast<size_t>(tube)].balls, census);
}

bool IsWon(const Board& board, const Census& census) {
  // Empty tubes count as complete, so a board without balls, or without tubes, is won.
  return std::all_of(board.tubes.begin(), board.tubes.end(),
                     [&census](const BoardTube& tube) { return IsComplete(tube.balls, census); });
}

int ReplayMoves(Board& board, const std::vector<Move>& moves, bool moveFree) {
  // The moves before a refused one stay applied, so the board is left as it was just before that
  // move.
  for (size_t i = 0; i < moves.size(); ++i)
    if (ApplyMove(board, moves[i], moveFree) == 0) return static_cast<int>(i);
  return -1;
}

std::string Describe(const Board& board) {
  std::string text;
  for (const BoardTube& tube : board.tubes) {
    if (!text.empty()) text += ' ';
    text += '[';
    for (const BallState& ball : tube.balls) {
      text += std::to_string(ball.id);
      if (ball.hidden) text += '?';
      text += ' ';
    }
    text += '/' + std::to_string(tube.capacity) + ']';
  }
  return text;
}

}  // namespace nGameplay::rules
