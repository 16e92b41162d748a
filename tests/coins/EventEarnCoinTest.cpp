// The announcement of each balance change: who hears it, in what order, and when.
#include <stdexcept>

#include "CoinFixture.h"
#include "ui/coins/EventEarnCoin.h"

using namespace coins_test;
using nUI::nButtonCoin::EventEarnCoin;
using EarnType = EventEarnCoin::EarnType;

namespace {

// The balance each listener reads is the one before its own change: 500 ahead of +40, 540 ahead of
// -100, then 440 twice. A change of zero is announced as Earn.
TEST_F(CoinFixture, EveryChangeIsAnnouncedAsEarnedOrSpentBeforeTheBalanceChanges) {
  auto& coins = BuildCounter(500);
  struct Heard {
    EarnType type;
    int balance;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  const auto id = EventEarnCoin::Register([&](EarnType type) { heard.push_back({type, PersistentData::Coin().Value()}); });
  coins.FlyCoinVfx(40, {0, 0, 0});
  coins.AnimateCoinVfx(-100);
  coins.AnimateCoinVfx(0);
  coins.FlyCoinVfx(-1, {0, 0, 0});
  // The listener holds a reference to the local list, so it has to be removed before the test
  // returns.
  EventEarnCoin::Unregister(id);
  EXPECT_EQ(heard, (std::vector<Heard>{{EarnType::Earn, 500}, {EarnType::Spent, 540}, {EarnType::Earn, 440},
                                       {EarnType::Spent, 440}}));
}

// The first listener removes the second and adds a third while the raise is running. The second is
// still called in that raise, and the third waits for the next one.
TEST(EventEarnCoin, ListenersChangingTheListDuringARaiseAffectOnlyLaterRaises) {
  std::vector<std::string> calls;
  EventEarnCoin::ListenerId second = 0, late = 0;
  const auto first = EventEarnCoin::Register([&](EarnType) {
    calls.push_back("first");
    EventEarnCoin::Unregister(second);
    // An id of 0 means not yet registered. Without this check the second raise would add another
    // late listener, and the count at the end would not return to zero.
    if (!late) late = EventEarnCoin::Register([&](EarnType) { calls.push_back("late"); });
  });
  second = EventEarnCoin::Register([&](EarnType) { calls.push_back("second"); });
  EXPECT_EQ(EventEarnCoin::ListenerCount(), 2u);

  EventEarnCoin::Trigger(EarnType::Earn);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "this raise runs over the list as it began";
  calls.clear();
  EventEarnCoin::Trigger(EarnType::Spent);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));

  EventEarnCoin::Unregister(first);
  EventEarnCoin::Unregister(late);
  EventEarnCoin::Unregister(12345678);  // unknown: ignored
  EXPECT_EQ(EventEarnCoin::ListenerCount(), 0u);
  EXPECT_EQ(EventEarnCoin::Register(nullptr), 0u) << "an empty listener is not added";
  EXPECT_EQ(EventEarnCoin::ListenerCount(), 0u);
  EventEarnCoin::Trigger(EarnType::Earn);  // nobody listens: nothing happens
}

TEST(EventEarnCoin, AFailingListenerIsLoggedAndTheOthersStillHear) {
  eng::LogCapture log;
  int heard = 0;
  // Registered ahead of the counting listener, so a count of 1 shows that the raise goes on past
  // the exception.
  const auto failing = EventEarnCoin::Register([](EarnType) { throw std::runtime_error("no wallet"); });
  const auto counting = EventEarnCoin::Register([&](EarnType) { ++heard; });
  EventEarnCoin::Trigger(EarnType::Earn);
  EventEarnCoin::Unregister(failing);
  EventEarnCoin::Unregister(counting);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(log.Contains("A coin listener failed: no wallet"));
}

}  // namespace
