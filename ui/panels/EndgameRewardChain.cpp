#include "ui/panels/EndgameRewardChain.h"

#include "engine/core/Log.h"

namespace nUI {

void EndgameRewardChain::Add(Step step) {
  waiting_.push_back(std::move(step));
  OpenWaiting();
}

uint64_t EndgameRewardChain::Expect() {
  ++expected_;
  return generation_;
}

void EndgameRewardChain::Settle(uint64_t ticket) {
  if (ticket != generation_ || expected_ == 0) return;
  --expected_;
}

eng::Object* EndgameRewardChain::AnswerButton() const {
  return open_ && current_.answerButton ? current_.answerButton() : nullptr;
}

void EndgameRewardChain::Clear() {
  waiting_.clear();
  current_ = {};
  open_ = false;
  expected_ = 0;
  ++generation_;
}

EndgameRewardChain::Closed EndgameRewardChain::CloseCallback(uint64_t step) {
  std::weak_ptr<EndgameRewardChain*> self = self_;
  const uint64_t generation = generation_;
  return [self, generation, step] {
    if (auto chain = self.lock()) (*chain)->OnClosed(generation, step);
  };
}

// A loop rather than a recursion: a step that closes as it opens (its pop-up is missing) hands
// over to the next one here.
void EndgameRewardChain::OpenWaiting() {
  if (opening_) return;
  opening_ = true;
  while (!open_ && !waiting_.empty()) {
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    open_ = true;
    const uint64_t step = ++opened_;
    eng::Log::Info("Open reward: " + current_.name);
    // Copied: the step may clear the chain while it opens.
    const auto open = current_.open;
    if (open)
      open(CloseCallback(step));
    else
      OnClosed(generation_, step);
  }
  opening_ = false;
}

void EndgameRewardChain::OnClosed(uint64_t generation, uint64_t step) {
  if (generation != generation_ || step != opened_ || !open_) return;  // a step of before
  eng::Log::Info("Reward closed: " + current_.name);
  current_ = {};
  open_ = false;
  OpenWaiting();
}

}  // namespace nUI
