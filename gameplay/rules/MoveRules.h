#pragma once
// The move rule of the board on plain data: which move is allowed, how many balls it carries,
// and when a tube is complete. The board's tube component, the solver and the content checks
// all answer from these functions, so the rule lives in exactly one place.
//
// A tube's stack is given bottom-first (index 0 is the bottom ball, the last element the top)
// together with its capacity. Nothing here owns balls: callers build a small span of
// BallState from whatever holds their stack.
#include <span>
#include <vector>

namespace nGameplay::rules {

// What the rule needs to know of one ball: its colour id (1 or more) and whether it is hidden.
struct BallState {
  int id = 0;
  bool hidden = false;

  friend bool operator==(const BallState&, const BallState&) = default;
};

// A tube's stack, bottom ball first.
using StackView = std::span<const BallState>;

// The rule's view of any stack of ball objects, bottom first: `toState` turns one ball into its
// BallState, e.g. ToBallStates(stack, [](const Ball* b) { return BallState{b->BallId, b->IssHideBall}; }).
template <class Balls, class ToState>
std::vector<BallState> ToBallStates(const Balls& balls, ToState toState) {
  std::vector<BallState> states;
  for (const auto& ball : balls) states.push_back(toState(ball));
  return states;
}

// A tube as the rule sees it: its stack and its capacity.
struct TubeView {
  StackView balls;
  int capacity = 0;
};

// The top run of a stack: the colour id of the top ball (hidden or not; 0 for an empty stack)
// and the number of visible balls of that id found walking down from the top. Hidden balls are
// passed over (they neither join the run nor end it); the walk stops at the first visible ball
// of another id.
struct TopRun {
  int id = 0;
  int length = 0;

  friend bool operator==(const TopRun&, const TopRun&) = default;
};

// Number of balls of every colour in a level. Counting stays on plain ints so that the solver
// can ask it in its inner loop; an id the level lacks (or a negative one) answers 0.
class Census {
 public:
  Census() = default;

  // Counts every value of a level record's tube arrays, zeros included (the zeros are never
  // consulted by a rule, but the census mirrors the record).
  static Census FromTubeArrays(const std::vector<std::vector<int>>& tubes);

  void Add(int id, int count = 1);
  int Count(int id) const;
  // Highest id with a non-zero count, or 0.
  int MaxId() const;

  friend bool operator==(const Census&, const Census&) = default;

 private:
  std::vector<int> counts_;  // indexed by id
};

// Colour id of the top ball, hidden or not; 0 when the stack is empty.
int PeekId(StackView stack);

// Free slots of a tube (capacity minus balls, never below 0).
int SlotLeft(const TubeView& tube);

// The top run (see TopRun).
TopRun GetTopRun(StackView stack);

// Number of balls a lift from this stack takes along: the top run, where the top ball counts
// as visible because lifting it reveals it. So a tube whose top ball is hidden still gives up
// that ball; a non-empty stack always answers at least 1, an empty one 0.
int LiftCount(StackView stack);

// Number of balls one move from `source` into `target` carries: min(lift count, free slots of
// the target). 0 when the source is empty or the target full.
int CarryCount(StackView source, const TubeView& target);

// Whether the target accepts the source's top run: the source holds a ball, the target has a
// free slot, and the target is empty or shows the source's top id. With `moveFree` the colour
// condition is waived, never the room condition. Whether source and target are the same tube is
// the caller's knowledge: a move onto itself is never a move (see Board's CanMove).
bool AcceptsDrop(StackView source, const TubeView& target, bool moveFree = false);

// The completion test: an empty tube is complete; otherwise every ball, hidden or not, has the
// top ball's id and the number of balls equals the census count of that id.
bool IsComplete(StackView stack, const Census& census);

// Applies a move on plain stacks: pops up to `count` balls from the top of `source` (top
// first), reveals the source's new top after every pop, and pushes them onto `target` in pop
// order. The carried balls arrive visible (the first was lifted, the rest belong to the visible
// run). Returns the number of balls moved (fewer than `count` only when the source runs out).
// The room and colour conditions are the caller's (see CarryCount / AcceptsDrop).
int ApplyMove(std::vector<BallState>& source, std::vector<BallState>& target, int count);

// Reveals the top ball of a stack if it is hidden.
void RevealTop(std::vector<BallState>& stack);

}  // namespace nGameplay::rules
