// The end screen's reward chain: the rewards of one win open one after another, never two at
// once, and the chain is idle (Next may show) only once the last has closed and no bar that
// may still add one is filling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/panels/EndgameRewardChain.h"

namespace {

using nUI::EndgameRewardChain;

// Pop-ups of the test: opening one records it and keeps its close for the test to call.
struct Rewards {
  std::vector<std::string> opened;
  std::vector<EndgameRewardChain::Closed> closes;
  int openAtOnce = 0, mostAtOnce = 0;

  EndgameRewardChain::Step Step(const std::string& name, bool closesAsItOpens = false) {
    EndgameRewardChain::Step step;
    step.name = name;
    step.open = [this, name, closesAsItOpens](EndgameRewardChain::Closed closed) {
      opened.push_back(name);
      mostAtOnce = std::max(mostAtOnce, ++openAtOnce);
      auto close = [this, closed] {
        --openAtOnce;
        closed();
      };
      if (closesAsItOpens)
        close();
      else
        closes.push_back(close);
    };
    return step;
  }
  // Copied first: the close may open the next reward, which adds to the list.
  void CloseLast() {
    const auto close = closes.back();
    close();
  }
};

TEST(RewardChainTest, RewardsOpenOneAfterAnotherInTheOrderTheyCame) {
  eng::LogCapture log;
  EndgameRewardChain chain;
  Rewards rewards;
  EXPECT_TRUE(chain.Idle());
  chain.Add(rewards.Step("coin wheel"));
  chain.Add(rewards.Step("unlock tube"));
  chain.Add(rewards.Step("rating"));
  EXPECT_EQ(rewards.opened, (std::vector<std::string>{"coin wheel"})) << "the first opens at once, alone";
  EXPECT_EQ(chain.Waiting(), 2u);
  ASSERT_NE(chain.OpenStep(), nullptr);
  EXPECT_EQ(chain.OpenStep()->name, "coin wheel");

  const std::vector<std::vector<std::string>> afterEachClose = {
      {"coin wheel", "unlock tube"}, {"coin wheel", "unlock tube", "rating"}, {"coin wheel", "unlock tube", "rating"}};
  for (const auto& expected : afterEachClose) {
    EXPECT_FALSE(chain.Idle());
    rewards.CloseLast();
    EXPECT_EQ(rewards.opened, expected);
  }
  EXPECT_TRUE(chain.Idle()) << "idle once the last has closed";
  EXPECT_EQ(rewards.mostAtOnce, 1) << "never two on top of each other";
  EXPECT_TRUE(log.Contains("Open reward: unlock tube"));
}

TEST(RewardChainTest, ACloseReportedTwiceOrLateMovesTheChainOnOnce) {
  EndgameRewardChain chain;
  Rewards rewards;
  chain.Add(rewards.Step("first"));
  chain.Add(rewards.Step("second"));
  chain.Add(rewards.Step("third"));
  const auto firstClose = rewards.closes.front();
  firstClose();
  firstClose();  // reported again: the second stays open
  EXPECT_EQ(rewards.opened, (std::vector<std::string>{"first", "second"}));
  ASSERT_NE(chain.OpenStep(), nullptr);
  EXPECT_EQ(chain.OpenStep()->name, "second");

  // The screen leaves: everything is forgotten, and the open reward's late close opens nothing.
  chain.Clear();
  EXPECT_TRUE(chain.Idle());
  rewards.CloseLast();
  EXPECT_EQ(rewards.opened.size(), 2u);
  EXPECT_TRUE(chain.Idle());
}

TEST(RewardChainTest, AStepThatClosesAsItOpensHandsOverToTheNextAtOnce) {
  EndgameRewardChain chain;
  Rewards rewards;
  chain.Add(rewards.Step("missing pop-up", /*closesAsItOpens=*/true));
  chain.Add(rewards.Step("also missing", true));
  chain.Add(rewards.Step("shown"));
  EXPECT_EQ(rewards.opened, (std::vector<std::string>{"missing pop-up", "also missing", "shown"}));
  EXPECT_FALSE(chain.Idle());
  rewards.CloseLast();
  EXPECT_TRUE(chain.Idle());

  EndgameRewardChain::Step empty;  // no way to open it: it counts as closed
  empty.name = "nothing";
  chain.Add(empty);
  EXPECT_TRUE(chain.Idle());
}

TEST(RewardChainTest, ABarStillFillingKeepsTheChainBusyUntilItSettles) {
  EndgameRewardChain chain;
  Rewards rewards;
  const uint64_t coinBar = chain.Expect();
  const uint64_t skinBar = chain.Expect();
  EXPECT_FALSE(chain.Idle()) << "Next waits for the bars";
  chain.Settle(coinBar);  // filled, nothing reached
  EXPECT_FALSE(chain.Idle());
  chain.Add(rewards.Step("unlock ball"));  // the skin bar reached its prize
  chain.Settle(skinBar);
  EXPECT_FALSE(chain.Idle()) << "its reward is open";
  rewards.CloseLast();
  EXPECT_TRUE(chain.Idle());

  // A bar of a screen that has since left settles nothing of the next one.
  const uint64_t old = chain.Expect();
  chain.Clear();
  chain.Expect();
  chain.Settle(old);
  EXPECT_FALSE(chain.Idle());
}

TEST(RewardChainTest, TheOpenRewardNamesTheButtonThatAnswersItWithoutAnAd) {
  eng::Engine::Reset();
  eng::Object* button = &eng::GetWorld().CreateObject("BtnContinue");
  EndgameRewardChain chain;
  Rewards rewards;
  EXPECT_EQ(chain.AnswerButton(), nullptr);
  auto step = rewards.Step("wheel");
  step.answerButton = [button] { return button; };
  chain.Add(step);
  EXPECT_EQ(chain.AnswerButton(), button);
  rewards.CloseLast();
  EXPECT_EQ(chain.AnswerButton(), nullptr) << "nothing open, nothing to answer";
}

}  // namespace
