/*
 * Exercises a list of callbacks that run in the order they subscribed. The tests change the list
 * during a raise, let a listener throw, and end a scoped subscription both before and after its
 * signal. Listeners capture test locals by reference, so those locals must outlive each raise.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Signal, CallsEveryListenerInOrderWithTheArguments) {
  eng::Signal<int, const std::string&> signal;
  std::vector<std::string> calls;
  signal.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  signal.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  signal.Raise(1, "x");
  signal(2, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
  EXPECT_EQ(signal.Count(), 2u);
  EXPECT_EQ(signal.Subscribe(nullptr), 0u);
}

TEST(Signal, ListChangesDuringARaiseTakeEffectSafely) {
  eng::Signal<> signal;
  std::vector<std::string> calls;
  eng::SignalHandle second = 0;
  signal.Subscribe([&] {
    calls.push_back("first");
    signal.Unsubscribe(second);                                // removed before its turn: not called
    signal.Subscribe([&] { calls.push_back("added"); });      // waits for the next raise
  });
  // The first listener holds `second` by reference, so it sees this handle although it subscribed
  // earlier.
  second = signal.Subscribe([&] { calls.push_back("second"); });
  signal.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // This raise removes the same handle again, which must do no harm, and adds another listener
  // that must wait, so "added" appears once.
  signal.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Signal, AThrowingListenerDoesNotStopTheOthers) {
  eng::Signal<> signal;
  int calls = 0;
  // Raise has to catch this itself, or the test would end before the counter is checked.
  signal.Subscribe([] { throw std::runtime_error("boom"); });
  signal.Subscribe([&] { ++calls; });
  signal.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, SubscriptionEndsWithItsScopeAndOutlivesTheSignalHarmlessly) {
  int calls = 0;
  auto signal = std::make_unique<eng::Signal<>>();
  {
    eng::Subscription sub = signal->Connect([&] { ++calls; });
    signal->Raise();
    EXPECT_TRUE(sub.Active());
  }
  signal->Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(signal->Empty());

  eng::Subscription late = signal->Connect([&] { ++calls; });
  eng::Subscription moved = std::move(late);
  EXPECT_FALSE(late.Active());
  signal.reset();  // the signal goes first; the subscription's end must not touch it
  moved.Reset();
  EXPECT_FALSE(moved.Active());
}

}  // namespace
