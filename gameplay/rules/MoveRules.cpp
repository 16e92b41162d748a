#include "gameplay/rules/MoveRules.h"

#include <algorithm>

namespace nGameplay::rules {

Census Census::FromTubeArrays(const std::vector<std::vector<int>>& tubes) {
  Census census;
  for (const auto& tube : tubes)
    for (int id : tube) census.Add(id);
  return census;
}

void Census::Add(int id, int count) {
  if (id < 0) return;  // no colour has a negative id; such a value never reaches a tube
  if (static_cast<size_t>(id) >= counts_.size()) counts_.resize(static_cast<size_t>(id) + 1, 0);
  counts_[static_cast<size_t>(id)] += count;
}

int Census::Count(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= counts_.size()) return 0;
  return counts_[static_cast<size_t>(id)];
}

int Census::MaxId() const {
  for (size_t id = counts_.size(); id-- > 1;)
    if (counts_[id] != 0) return static_cast<int>(id);
  return 0;
}

int PeekId(StackView stack) { return stack.empty() ? 0 : stack.back().id; }

int SlotLeft(const TubeView& tube) { return std::max(0, tube.capacity - static_cast<int>(tube.balls.size())); }

namespace {

// Walks down from `start` (an index into the stack, counting from the bottom) and counts the
// visible balls of `id` until the first visible ball of another id.
int CountVisibleRun(StackView stack, size_t start, int id) {
  int length = 0;
  for (size_t i = start + 1; i-- > 0;) {
    const BallState& ball = stack[i];
    if (ball.hidden) continue;
    if (ball.id != id) break;
    ++length;
  }
  return length;
}

}  // namespace

TopRun GetTopRun(StackView stack) {
  if (stack.empty()) return {};
  const int id = stack.back().id;
  return {id, CountVisibleRun(stack, stack.size() - 1, id)};
}

int LiftCount(StackView stack) {
  if (stack.empty()) return 0;
  const BallState& top = stack.back();
  if (!top.hidden) return GetTopRun(stack).length;
  // Lifting reveals the top ball, which then leads the run.
  if (stack.size() == 1) return 1;
  return 1 + CountVisibleRun(stack, stack.size() - 2, top.id);
}

int CarryCount(StackView source, const TubeView& target) { return std::min(LiftCount(source), SlotLeft(target)); }

bool AcceptsDrop(StackView source, const TubeView& target, bool moveFree) {
  if (source.empty() || SlotLeft(target) <= 0) return false;
  if (moveFree || target.balls.empty()) return true;
  return PeekId(target.balls) == PeekId(source);
}

bool IsComplete(StackView stack, const Census& census) {
  if (stack.empty()) return true;
  const int id = stack.back().id;
  const bool oneColour = std::all_of(stack.begin(), stack.end(), [id](const BallState& b) { return b.id == id; });
  return oneColour && static_cast<int>(stack.size()) == census.Count(id);
}

void RevealTop(std::vector<BallState>& stack) {
  if (!stack.empty()) stack.back().hidden = false;
}

int ApplyMove(std::vector<BallState>& source, std::vector<BallState>& target, int count) {
  int moved = 0;
  while (moved < count && !source.empty()) {
    BallState ball = source.back();
    source.pop_back();
    ball.hidden = false;  // the lifted ball and the run above the hidden part are visible
    RevealTop(source);
    target.push_back(ball);
    ++moved;
  }
  return moved;
}

}  // namespace nGameplay::rules
