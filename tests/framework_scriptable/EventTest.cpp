/*
 * Raises scriptable events and checks who answers, in which order and when. Listener components
 * sit on world objects and register with an event according to their Binding, while plain
 * subscribers connect through OnRaised. Most tests build listeners with the fixture's Listener
 * helper and read the answers from calls; delayed answers need frames to be run after the raise.
 * The last part covers listeners and binders that outlive the assets they point at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptableFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/scriptable/Binders.h"
#include "framework/scriptable/EventListener.h"

namespace {

using namespace Vantor::Scriptable;

class EventTest : public ScriptableFixture {
 protected:
  // A listener on a fresh object answering `event` by writing `name` down.
  EventListenerNoParam& Listener(ScriptableEventNoParam& event, const std::string& name, float delay = 0,
                                 Binding binding = Binding::UNTIL_DESTROY, bool disableAfterSubscribing = false) {
    // Every listener gets an object of its own, so a test can switch off or destroy one without
    // touching the others.
    eng::Object& object = eng::GetWorld().CreateObject(name);
    auto& listener = object.AddComponent<EventListenerNoParam>(binding, disableAfterSubscribing);
    // The name is copied into the answer because the parameter often refers to a temporary made
    // from a literal. The same name serves as the target in the debug lines, as in
    // "Panel.Answer()".
    listener.AddResponse({&event, delay, {{name, "Answer", [this, name] { calls.push_back(name); }}}});
    return listener;
  }
  // The names of those that answered, in order, which makes both the sequence and any missing
  // answer visible.
  std::vector<std::string> calls;
};

TEST_F(EventTest, ARaiseReachesTheListenersLastRegisteredFirstThenTheSubscribers) {
  ScriptableEventNoParam won("Won");
  Listener(won, "A");
  Listener(won, "B");
  Listener(won, "C");
  auto watch = won.OnRaised().Connect([this] { calls.push_back("subscriber"); });
  won.Raise();
  // Registered as A, B, C and answered as C, B, A. The subscriber comes last even though it
  // connected after all three, so subscribers are a separate, later group.
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A", "subscriber"}));
}

TEST_F(EventTest, AValueReachesGenericListenersAndSubscribers) {
  IntEvent scored("Scored");
  std::vector<int> seen;
  auto& listener = eng::GetWorld().CreateObject("l").AddComponent<EventListenerGeneric<int>>();
  listener.AddResponse({&scored, 0, {{"Board", "AddPoints", [&](const int& points) { seen.push_back(points); }}}});
  // The negated value tells the subscriber's entry from the listener's: 30 followed by -30.
  auto watch = scored.OnRaised().Connect([&](const int& points) { seen.push_back(-points); });
  scored.Raise(30);
  EXPECT_EQ(seen, (std::vector<int>{30, -30}));
}

TEST_F(EventTest, UntilDisableListensOnlyWhileActiveAndUntilDestroyUntilItIsDestroyed) {
  ScriptableEventNoParam tick("Tick");
  auto& whileActive = Listener(tick, "whileActive", 0, Binding::UNTIL_DISABLE);
  auto& untilDestroy = Listener(tick, "untilDestroy", 0, Binding::UNTIL_DESTROY);
  // Both objects go inactive, but only the UNTIL_DISABLE listener leaves the event with that.
  whileActive.GetObject().SetActive(false);
  untilDestroy.GetObject().SetActive(false);
  tick.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"untilDestroy"}));

  whileActive.GetObject().SetActive(true);
  eng::GetWorld().Destroy(untilDestroy.GetObject());
  // Destroy is not immediate, so a frame is run to carry it out before the next raise.
  eng::FrameRunner::Run(1);
  calls.clear();
  tick.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"whileActive"}));
  // One is left: the listener switched back on has registered again exactly once, and the
  // destroyed one is off the event.
  EXPECT_EQ(tick.ListenerCount(), 1u);
}

TEST_F(EventTest, DisableAfterSubscribingSwitchesTheObjectOffOnceRegistered) {
  ScriptableEventNoParam tick("Tick");
  // Both objects end up switched off. For UNTIL_DESTROY the registration survives that, while for
  // UNTIL_DISABLE switching off also ends the listening, so "never" does not answer.
  auto& kept = Listener(tick, "kept", 0, Binding::UNTIL_DESTROY, true);
  auto& never = Listener(tick, "never", 0, Binding::UNTIL_DISABLE, true);
  EXPECT_FALSE(kept.GetObject().ActiveSelf());
  EXPECT_FALSE(never.GetObject().ActiveSelf());
  tick.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST_F(EventTest, AListenerDestroyedByAnEarlierAnswerIsNotReached) {
  ScriptableEventNoParam tick("Tick");
  auto& first = Listener(tick, "first");
  auto& destroyer = eng::GetWorld().CreateObject("destroyer").AddComponent<EventListenerNoParam>();
  destroyer.AddResponse({&tick, 0, {{"destroyer", "Kill", [&] {
                                      calls.push_back("destroyer");
                                      // Destroys at once, in the middle of the raise, a listener
                                      // whose turn has not come yet. The raise must notice this
                                      // and not call into the dead component.
                                      eng::GetWorld().DestroyImmediate(first.GetObject());
                                    }}}});
  tick.Raise();  // the destroyer answers first: it was registered last
  EXPECT_EQ(calls, (std::vector<std::string>{"destroyer"}));
}

// Delays run on the frame clock: an active listener waits scaled game time in a routine of its
// own, an inactive one waits real time on the main thread; leaving the listening state cancels.
TEST_F(EventTest, AnActiveListenerAnswersAfterItsDelayInScaledTime) {
  ScriptableEventNoParam tick("Tick");
  Listener(tick, "late", 0.5f);
  Listener(tick, "now");
  tick.Raise();
  // An answer without a delay runs inside Raise, before any frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
  // Scaled time reaches 0.4 of the 0.5 seconds. The next second passes at scale 0 and adds
  // nothing, and the final 0.2 brings the total to 0.6, past the delay.
  eng::FrameRunner::RunSeconds(0.4f);
  EXPECT_EQ(calls.size(), 1u);
  eng::Time::SetTimeScale(0);  // game time stands still
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(calls.size(), 1u);
  eng::Time::SetTimeScale(1);
  eng::FrameRunner::RunSeconds(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "late"}));
}

TEST_F(EventTest, AnInactiveListenerAnswersAfterItsDelayInRealTimeOnTheMainThread) {
  ScriptableEventNoParam tick("Tick");
  auto& sleeper = Listener(tick, "sleeper", 0.5f, Binding::UNTIL_DESTROY);
  // Switched off before the raise, so the delay takes the inactive path; UNTIL_DESTROY keeps the
  // listener registered all the same.
  sleeper.GetObject().SetActive(false);
  eng::Time::SetTimeScale(0);  // real time goes on all the same
  tick.Raise();
  // 0.45 seconds is just short of the 0.5 second delay, and the 0.1 that follows takes it to 0.55.
  eng::FrameRunner::RunSeconds(0.45f);
  EXPECT_TRUE(calls.empty());
  eng::FrameRunner::RunSeconds(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"sleeper"}));
}

TEST_F(EventTest, LeavingTheListeningStateCancelsPendingDelayedAnswers) {
  ScriptableEventNoParam tick("Tick");
  auto& activeOne = Listener(tick, "active", 0.5f, Binding::UNTIL_DISABLE);
  auto& inactiveOne = Listener(tick, "inactive", 0.5f, Binding::UNTIL_DESTROY);
  inactiveOne.GetObject().SetActive(false);
  tick.Raise();
  // One pending answer of each kind is cancelled: the active listener's by switching its object
  // off, the inactive one's by destroying its object.
  activeOne.GetObject().SetActive(false);
  eng::GetWorld().Destroy(inactiveOne.GetObject());
  // Twice the delay, so an answer that had not been cancelled would have come by now.
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_TRUE(calls.empty());

  activeOne.GetObject().SetActive(true);  // listening again: a new raise is answered
  tick.Raise();
  eng::FrameRunner::RunSeconds(0.6f);
  EXPECT_EQ(calls, (std::vector<std::string>{"active"}));
}

TEST_F(EventTest, TheInactiveDelayGoesThroughTheReplaceableRunnerCutToMilliseconds) {
  std::vector<float> delays;
  std::vector<std::function<void()>> pending;
  // Stands in for the real waiting: it notes the delay asked for and keeps the action, so the test
  // decides when the time is up.
  SetDelayRunner([&](float seconds, std::function<void()> action) {
    delays.push_back(seconds);
    pending.push_back(std::move(action));
  });
  IntEvent scored("Scored");
  std::vector<int> seen;
  auto& listener = eng::GetWorld().CreateObject("l").AddComponent<EventListenerGeneric<int>>();
  listener.AddResponse({&scored, 0.12345f, {{"Board", "Add", [&](const int& v) { seen.push_back(v); }}}});
  listener.GetObject().SetActive(false);
  scored.Raise(7);
  // Exactly one request must have come in, as the lines below read the first entry of both
  // vectors.
  ASSERT_EQ(delays.size(), 1u);
  // 0.12345 seconds is 123.45 milliseconds; the fraction of a millisecond is dropped, leaving
  // 0.123.
  EXPECT_FLOAT_EQ(delays[0], 0.123f);
  pending[0]();
  EXPECT_EQ(seen, (std::vector<int>{7}));  // the value raised travels with the delay
}

TEST_F(EventTest, DebugLinesOfAnswersAndMethodLookups) {
  ScriptableEventNoParam won("Won");
  won.debugLogEnabled = true;
  auto& listener = Listener(won, "Panel");
  eng::LogCapture log;
  won.Raise();
  EXPECT_TRUE(log.Contains("<color=#f75369>[Event] Won => </color>Panel.Answer()"));
  // The lookup also writes a log line when it finds the method, which is why the capture is still
  // open.
  EXPECT_TRUE(listener.ContainsCallToMethod("Answer"));
  EXPECT_TRUE(log.Contains("<color=#f75369>Answer()</color> is called by the event: <color=#f75369>Won</color>"));
  EXPECT_FALSE(listener.ContainsCallToMethod("Other"));
}

TEST_F(EventTest, AResponseThatThrowsIsLoggedAndTheOthersRun) {
  ScriptableEventNoParam tick("Tick");
  Listener(tick, "after");
  auto& thrower = eng::GetWorld().CreateObject("t").AddComponent<EventListenerNoParam>();
  // Registered last and so called first: "after" can only answer if the raise carries on past the
  // exception.
  thrower.AddResponse({&tick, 0, {{"t", "Fail", [] { throw std::runtime_error("no"); }}}});
  eng::LogCapture log;
  tick.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(log.ContainsFragment("no"));
}

}  // namespace

namespace {

using namespace Vantor::Scriptable;

class AssetLifetimeTest : public ScriptableFixture {};

// Assets can go before the components pointing at them (a reset of the assets): the listener
// and the binder then find them gone.
TEST_F(AssetLifetimeTest, AListenerOrBinderThatOutlivesItsAssetLetsItGo) {
  // Owned by the test through unique_ptr, so the event can be destroyed while the listener still
  // refers to it; the same goes for the variable below.
  auto event = std::make_unique<ScriptableEventNoParam>("Tick");
  auto& listener = eng::GetWorld().CreateObject("l").AddComponent<EventListenerNoParam>(Binding::UNTIL_DISABLE);
  listener.AddResponse({event.get(), 0, {{"l", "Answer", [] {}}}});
  auto variable = std::make_unique<IntVariable>("Coins", 1);
  auto& binder = eng::GetWorld().CreateObject("b").AddComponent<BindComparison<IntVariable>>(variable.get(),
                                                                                           Comparison::Equal, 1);
  event.reset();
  variable.reset();
  // Switching off and on makes an UNTIL_DISABLE listener leave and rejoin its event, and makes the
  // binder do the like with its variable. With both assets gone, neither may follow its old
  // pointer.
  listener.GetObject().SetActive(false);
  listener.GetObject().SetActive(true);
  binder.GetObject().SetActive(false);
  binder.GetObject().SetActive(true);
  // The binder reports null for a destroyed variable instead of a stale address.
  EXPECT_EQ(binder.Variable(), nullptr);
}

}  // namespace
