/*
 * Exercises a static event bus that keeps its own list of bindings for each event type, through
 * registering, raising, one-shot callbacks, coroutine awaiters and clearing. A binding registers
 * itself when built and leaves when it is destroyed or told to stop listening. The last binding
 * fills a freed slot, so slot order, and call order with it, can change. A raise runs the bindings
 * first and the pending one-shots after them. Bus state outlives a single test, so the fixture
 * clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/events/EventBusUtility.h"

namespace {

using Vantor::EventBinding;
using Vantor::EventBus;
using Vantor::EventBusUtility;

struct Scored : Vantor::IEvent {
  int points = 0;
};
struct Quiet : Vantor::IEvent {};
// No binding or bus is made for this type, so the utility's list must not contain it.
struct NeverSubscribed : Vantor::IEvent {};

using ScoredBus = EventBus<Scored>;

Scored Points(int points) {
  Scored ev;
  ev.points = points;
  return ev;
}

// Bindings are locals of the test bodies and write into calls, a fixture member, so calls outlives
// them. TearDown also resets the engine, whose routines some tests start.
class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { EventBusUtility::ClearAllBuses(); }
  void TearDown() override {
    eng::Engine::Reset();
    EventBusUtility::ClearAllBuses();
  }
  std::vector<std::string> calls;
};

// A binding that writes its name down each time it is called.
std::unique_ptr<EventBinding<Scored>> Recorder(std::vector<std::string>& calls, std::string name) {
  // The name is copied into the callback, but calls is held by reference and must outlive the
  // binding.
  return std::make_unique<EventBinding<Scored>>([&calls, name](const Scored&) { calls.push_back(name); });
}

TEST_F(EventBusTest, RaiseCallsBothCallbackListsWithTheValueInSlotOrder) {
  std::vector<int> received;
  int withoutValue = 0;
  // Constructing a binding from a lambda registers it at once, so typed takes slot 0 and bare slot
  // 1. A lambda with a parameter receives the event; one without is kept as a callback that takes
  // no value.
  EventBinding<Scored> typed = [&](const Scored& ev) { received.push_back(ev.points); };
  EventBinding<Scored> bare = [&] { ++withoutValue; };
  typed.Add([&] { ++withoutValue; });
  EXPECT_EQ(typed.InternalIndex(), 0);
  EXPECT_EQ(bare.InternalIndex(), 1);

  ScoredBus::Raise(Points(7));
  ScoredBus::Raise();  // the default value
  EXPECT_EQ(received, (std::vector<int>{7, 0}));
  // Two raises times two callbacks without a value, one on each binding.
  EXPECT_EQ(withoutValue, 4);

  // OwnHandle names the callback given at construction. Removing it leaves typed registered with
  // its added callback, so the next raise still adds 2 to withoutValue, giving 6.
  typed.Remove(typed.OwnHandle());
  ScoredBus::Raise(Points(9));
  EXPECT_EQ(received, (std::vector<int>{7, 0}));
  EXPECT_EQ(withoutValue, 6);  // the added callback stays
}

TEST_F(EventBusTest, UnregisteringMovesTheLastBindingIntoTheFreedSlot) {
  auto a = Recorder(calls, "A");
  auto b = Recorder(calls, "B");
  auto c = Recorder(calls, "C");
  // A leaves slot 0 and C, the last, moves there, while B keeps slot 1. The raise below therefore
  // calls C before B. An index of -1 marks a binding that is not registered.
  a->SetListen(false);
  EXPECT_EQ(c->InternalIndex(), 0);
  EXPECT_EQ(b->InternalIndex(), 1);
  EXPECT_EQ(a->InternalIndex(), -1);
  EXPECT_FALSE(a->Registered());

  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B"}));
}

TEST_F(EventBusTest, RepeatedRegistrationsAndRemovalsChangeNothing) {
  auto a = Recorder(calls, "A");
  auto b = Recorder(calls, "B");
  // Both bindings registered when built, so these two calls must not add A a second time, or a
  // raise would call it twice.
  ScoredBus::Register(*a);
  a->SetListen(true);
  EXPECT_EQ(ScoredBus::Count(), 2);
  b->SetListen(false);
  ScoredBus::Unregister(*b);
  b->SetListen(false);
  EXPECT_EQ(ScoredBus::Count(), 1);
  EXPECT_EQ(a->InternalIndex(), 0);

  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, TheSixtyFifthBindingDoublesTheArray) {
  std::vector<std::unique_ptr<EventBinding<Scored>>> bindings;
  for (int i = 0; i < 64; ++i) bindings.push_back(Recorder(calls, "x"));
  EXPECT_EQ(ScoredBus::GetDebugInfoString(), "Bindings: 64 BufferSize: 64\nCallbacks: 0");
  // The first 64 bindings fill the buffer exactly; one more grows it to 128. The one-shot added
  // next is counted under Callbacks and not among the bindings.
  bindings.push_back(Recorder(calls, "x"));
  ScoredBus::AddCallback([] {});
  EXPECT_EQ(ScoredBus::GetDebugInfoString(), "Bindings: 65 BufferSize: 128\nCallbacks: 1");
  ScoredBus::Raise();
  EXPECT_EQ(calls.size(), 65u);
}

TEST_F(EventBusTest, OneShotCallbacksRunOnceEvenWhenAddedDuringTheRaise) {
  std::vector<std::string> order;
  EventBinding<Scored> binding = [&](const Scored& ev) {
    order.push_back("binding " + std::to_string(ev.points));
    // Only the first raise adds a one-shot here, so the second raise shows whether anything was
    // left over.
    if (ev.points == 1) ScoredBus::AddCallback([&] { order.push_back("added during the raise"); });
  };
  // Already queued when the binding adds its own, so it runs first. What it adds goes to the end
  // of the queue and still runs in the same raise, which is why Raise(Points(2)) yields only
  // "binding 2".
  ScoredBus::AddCallback([&](const Scored& ev) {
    order.push_back("once " + std::to_string(ev.points));
    ScoredBus::AddCallback([&] { order.push_back("added by a one-shot"); });
  });
  ScoredBus::AddCallback(std::function<void()>{});  // ignored
  EXPECT_EQ(ScoredBus::PendingCallbacks(), 1u);

  ScoredBus::Raise(Points(1));
  ScoredBus::Raise(Points(2));
  EXPECT_EQ(order, (std::vector<std::string>{"binding 1", "once 1", "added during the raise", "added by a one-shot",
                                             "binding 2"}));
  EXPECT_EQ(ScoredBus::PendingCallbacks(), 0u);
}

TEST_F(EventBusTest, ClearDropsEverythingAndTheDroppedBindingsCanRegisterAgain) {
  auto a = Recorder(calls, "A");
  auto b = Recorder(calls, "B");
  ScoredBus::AddCallback([&] { calls.push_back("once"); });

  // The binding objects survive the clear but lose their registration, and the pending one-shot is
  // dropped without being called.
  EventBusUtility::ClearAllBuses();
  EXPECT_EQ(ScoredBus::Count(), 0);
  EXPECT_EQ(ScoredBus::PendingCallbacks(), 0u);
  EXPECT_FALSE(a->Registered());
  EXPECT_FALSE(a->Listen());
  ScoredBus::Raise();
  EXPECT_TRUE(calls.empty());

  // Slots follow the order of registering again, not the order of construction, so B now comes
  // first.
  b->SetListen(true);
  a->SetListen(true);
  EXPECT_EQ(b->InternalIndex(), 0);
  EXPECT_EQ(a->InternalIndex(), 1);
  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
  a.reset();  // a binding dropped by a clear and registered again unregisters cleanly
  EXPECT_EQ(ScoredBus::Count(), 1);
}

// Removing bindings from inside a raise: the removed one is not called afterwards, every other
// binding present at the start is called exactly once, and the array is packed afterwards.
TEST_F(EventBusTest, BindingsRemovedDuringARaiseAreNotCalledAndNoOtherIsSkipped) {
  struct Case {
    const char* what;
    int remover;  // index of the binding whose call removes
    int removed;  // index of the binding it removes
    std::vector<std::string> expected;
  };
  // Removing 0 from within 2 is the case where moving the last binding into the freed slot at once
  // would skip 3, as slot 0 has already been passed. Binding 3 must still be called. In the first
  // case 2 goes before its turn and is missing from the list.
  const std::vector<Case> cases = {
      {"a later one", 0, 2, {"0", "1", "3"}},
      {"itself", 1, 1, {"0", "1", "2", "3"}},
      {"an earlier one", 2, 0, {"0", "1", "2", "3"}},
      {"the last one", 1, 3, {"0", "1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventBusUtility::ClearAllBuses();
    calls.clear();
    std::vector<std::unique_ptr<EventBinding<Scored>>> bindings;
    for (int i = 0; i < 4; ++i) bindings.push_back(Recorder(calls, std::to_string(i)));
    // This callback stays on the remover, so where the remover is still registered the second
    // raise asks for the same removal again, which changes nothing.
    bindings[size_t(c.remover)]->Add([&bindings, &c] { bindings[size_t(c.removed)]->SetListen(false); });

    ScoredBus::Raise();
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(ScoredBus::Count(), 3);
    // The three survivors must hold slots within 0 to 2, with no gap left by the removed binding.
    for (int i = 0; i < 4; ++i) {
      const int slot = bindings[size_t(i)]->InternalIndex();
      if (i == c.removed) continue;
      ASSERT_GE(slot, 0);
      EXPECT_LT(slot, 3);
    }
    calls.clear();
    ScoredBus::Raise();
    EXPECT_EQ(calls.size(), 3u);
  }
}

TEST_F(EventBusTest, BindingsDestroyedOrAddedDuringARaise) {
  auto first = Recorder(calls, "first");
  std::unique_ptr<EventBinding<Scored>> doomed = Recorder(calls, "doomed");
  std::unique_ptr<EventBinding<Scored>> late;
  // The doomed binding is destroyed before its turn and is not called, while late, created during
  // the raise, is called in that same raise. The check on late keeps later raises from creating it
  // again.
  first->Add([&] {
    doomed.reset();
    if (!late) late = Recorder(calls, "late");
  });
  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  EXPECT_EQ(late->InternalIndex(), 1);
  EXPECT_EQ(ScoredBus::Count(), 2);

  // A binding may end itself from its own callback, and one removed from its own callback
  // runs to its end.
  std::unique_ptr<EventBinding<Scored>> selfDestroying;
  // The pointer is declared first so that the lambda can refer to it. After reset the callback
  // still uses its captures, so it has to stay alive until it returns even though its binding is
  // gone.
  selfDestroying = std::make_unique<EventBinding<Scored>>([&](const Scored&) {
    selfDestroying.reset();
    calls.push_back("self-destroyed");
  });
  std::unique_ptr<EventBinding<Scored>> selfRemoving;
  selfRemoving = std::make_unique<EventBinding<Scored>>([&](const Scored&) {
    // This takes away the callback, not the binding, so the second raise finds nothing to call on
    // it.
    selfRemoving->Remove(selfRemoving->OwnHandle());
    calls.push_back("self-removed");
  });
  calls.clear();
  ScoredBus::Raise();
  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late", "self-destroyed", "self-removed", "first", "late"}));
}

TEST_F(EventBusTest, ASubscriberThatThrowsIsLoggedAndTheOthersStillRun) {
  eng::LogCapture log;
  EventBinding<Scored> thrower = [](const Scored&) { throw std::runtime_error("boom"); };
  auto after = Recorder(calls, "after");
  ScoredBus::AddCallback([] { throw std::runtime_error("once boom"); });
  ScoredBus::AddCallback([&] { calls.push_back("once after"); });

  // An exception ends only the callback that threw it: the next binding and the next one-shot
  // still run, and the throwing one-shot leaves the queue like the other.
  ScoredBus::Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"after", "once after"}));
  EXPECT_TRUE(log.ContainsFragment("boom"));
  EXPECT_TRUE(log.ContainsFragment("once boom"));
  EXPECT_EQ(ScoredBus::PendingCallbacks(), 0u);
}

TEST_F(EventBusTest, NestedRaisesReachEveryBindingOncePerRaise) {
  int outer = 0;
  int inner = 0;
  EventBinding<Scored> reraiser = [&](const Scored& ev) {
    // The check on 1 stops the recursion, since the inner raise calls this binding again with 2.
    if (ev.points == 1) ScoredBus::Raise(Points(2));
  };
  EventBinding<Scored> counter = [&](const Scored& ev) { ++(ev.points == 1 ? outer : inner); };
  std::unique_ptr<EventBinding<Scored>> removedInside;
  counter.Add([&](const Scored& ev) {
    if (ev.points == 2) removedInside.reset();
  });
  // Built last, so it sits behind counter in slot order. The outer raise is still inside reraiser
  // when counter destroys it in the inner raise, so neither raise gets to it.
  removedInside = Recorder(calls, "removed");
  ScoredBus::Raise(Points(1));
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(calls.empty());  // removed in the inner raise, before either raise reached it
  EXPECT_EQ(ScoredBus::Count(), 2);
}

// The routine holds received by reference across its waits, so the vector must outlive it. Each
// pass asks for a new awaiter and takes one event.
eng::Routine WaitForScore(std::vector<int>& received, int times) {
  for (int i = 0; i < times; ++i) {
    const Scored ev = co_await ScoredBus::GetAwaiter();
    received.push_back(ev.points);
  }
}

TEST_F(EventBusTest, ARoutineAwaitsTheNextEventAndTheAwaiterIsPooled) {
  std::vector<int> received;
  auto routine = eng::Engine::Get().Routines().Start(WaitForScore(received, 2));
  eng::FrameRunner::Run(3);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(ScoredBus::Count(), 1);  // the awaiter listens

  ScoredBus::Raise(Points(5));
  // A raise only hands the value to the awaiter; the routine goes on in a later frame. Until then
  // nothing listens, so 6 is lost and the second wait ends with 8.
  ScoredBus::Raise(Points(6));  // the awaiter took the first one and stopped listening
  eng::FrameRunner::Run(1);
  EXPECT_EQ(received, (std::vector<int>{5}));
  EXPECT_EQ(ScoredBus::PooledAwaiters(), 0u);  // handed out again at once for the second wait
  EXPECT_EQ(ScoredBus::Count(), 1);

  ScoredBus::Raise(Points(8));
  eng::FrameRunner::Run(1);
  EXPECT_EQ(received, (std::vector<int>{5, 8}));
  EXPECT_TRUE(routine.IsDone());
  EXPECT_EQ(ScoredBus::PooledAwaiters(), 1u);
  EXPECT_EQ(ScoredBus::Count(), 0);
}

TEST_F(EventBusTest, AStoppedRoutineGivesItsAwaiterBackUnfinished) {
  std::vector<int> received;
  auto routine = eng::Engine::Get().Routines().Start(WaitForScore(received, 1));
  // Start runs the routine up to its first wait, so an awaiter is already listening when Stop
  // comes. Stopping must unregister it and return it to the pool.
  routine.Stop();
  EXPECT_EQ(ScoredBus::Count(), 0);
  EXPECT_EQ(ScoredBus::PooledAwaiters(), 1u);

  auto again = eng::Engine::Get().Routines().Start(WaitForScore(received, 1));
  EXPECT_EQ(ScoredBus::PooledAwaiters(), 0u);
  ScoredBus::Raise(Points(3));
  eng::FrameRunner::Run(1);
  EXPECT_EQ(received, (std::vector<int>{3}));  // the reused awaiter did not keep an old value
}

TEST_F(EventBusTest, TheUtilityListsTheNamedTypesAndEveryBusUsed) {
  // Quiet is named twice but must be listed once, as the count below checks.
  EventBusUtility::Register<Quiet, Quiet>();
  EventBinding<Scored> binding = [] {};
  const auto& types = EventBusUtility::EventTypes();
  const auto& buses = EventBusUtility::StaticEventBusesTypes();
  ASSERT_EQ(types.size(), buses.size());
  // Gives types.size() when the type is absent, which is what the NeverSubscribed check expects.
  // The two lists run in parallel, so a position in types also finds the bus name in buses.
  auto position = [&](std::type_index type) { return std::find(types.begin(), types.end(), type) - types.begin(); };
  const auto quiet = size_t(position(typeid(Quiet)));
  const auto scored = size_t(position(typeid(Scored)));
  ASSERT_LT(quiet, types.size());
  ASSERT_LT(scored, types.size());
  EXPECT_NE(buses[quiet].find("EventBus<"), std::string::npos);
  EXPECT_NE(buses[quiet].find("Quiet>"), std::string::npos);
  EXPECT_EQ(std::count(types.begin(), types.end(), std::type_index(typeid(Quiet))), 1);
  EXPECT_EQ(position(typeid(NeverSubscribed)), std::ptrdiff_t(types.size()));

  // A bus the start-up list never named is cleared all the same.
  EventBinding<Quiet> quietBinding = [] {};
  EventBusUtility::ClearAllBuses();
  EXPECT_FALSE(binding.Registered());
  EXPECT_FALSE(quietBinding.Registered());
}

}  // namespace
