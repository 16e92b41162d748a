#pragma once
// The rewards of one win, opened one after another on the end screen: the coin wheel, a new
// skin, the rating prompt... A step opens its pop-up and reports when it has closed; the next
// step opens only then, so two rewards never lie on top of each other. Next waits until the
// chain is idle: no step open, none waiting, and none still on its way (a progress bar that is
// still filling holds the chain with Expect until it knows whether its reward is due).
//
// Clear forgets everything (the end screen leaves); a close or an arrival reported afterwards
// for a step of before is ignored.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Object;
}

namespace nUI {

class EndgameRewardChain {
 public:
  using Closed = std::function<void()>;

  struct Step {
    std::string name;                          // for the log
    std::function<void(Closed onClosed)> open;  // opens the reward; onClosed once it has closed
    // The button that answers the reward without an ad (the tap path of autoplay and tests);
    // null while there is none.
    std::function<eng::Object*()> answerButton;
  };

  // Queues a reward; it opens at once when nothing else is open.
  void Add(Step step);
  // A reward may join later: the chain is not idle until the ticket is settled.
  uint64_t Expect();
  void Settle(uint64_t ticket);

  bool Idle() const { return !open_ && waiting_.empty() && expected_ == 0; }
  // The reward open now, or null.
  const Step* OpenStep() const { return open_ ? &current_ : nullptr; }
  // The button that answers the open reward without an ad, or null.
  eng::Object* AnswerButton() const;
  size_t Waiting() const { return waiting_.size(); }

  void Clear();

  EndgameRewardChain() = default;
  EndgameRewardChain(const EndgameRewardChain&) = delete;
  EndgameRewardChain& operator=(const EndgameRewardChain&) = delete;

 private:
  void OpenWaiting();
  void OnClosed(uint64_t generation, uint64_t step);
  Closed CloseCallback(uint64_t step);

  std::deque<Step> waiting_;
  Step current_;
  bool open_ = false;
  bool opening_ = false;  // inside OpenWaiting: a close reported from within opens the next after it
  int expected_ = 0;
  uint64_t generation_ = 0;  // moves on at every Clear
  uint64_t opened_ = 0;      // steps opened so far (tells a late close of an earlier step)
  // Held by the close callbacks given out: a pop-up that outlives the screen closes nothing.
  std::shared_ptr<EndgameRewardChain*> self_ = std::make_shared<EndgameRewardChain*>(this);
};

}  // namespace nUI
