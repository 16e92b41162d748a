/*
 * Checks coroutines started on a component. StartRoutine runs the body up to its first wait at
 * once, and later frames resume it when that wait is over. A routine belongs to the component it
 * was started on and ends when that component's object is disabled or destroyed; its handle tells
 * whether it is done or has failed. The fixture resets the engine around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

// Empty on purpose: a routine needs a component as its owner, and nothing more of it.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  Host& NewHost() { return GetWorld().CreateObject("host").AddComponent<Host>(); }
};

// Ends only by being stopped. The counter is held by reference across the pauses, so it has to
// outlive the routine.
Routine CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  int counter = 0;
  Host& host = NewHost();
  host.StartRoutine(CountFrames(counter));
  EXPECT_EQ(counter, 1);
  FrameRunner::Run(3);
  // One count at the start and one for each of three frames.
  EXPECT_EQ(counter, 4);
}

TEST_F(RoutineTest, StopsWhenOwnerIsDisabledOrDestroyed) {
  int a = 0, b = 0;
  Host& first = NewHost();
  Host& second = NewHost();
  RoutineHandle ha = first.StartRoutine(CountFrames(a));
  RoutineHandle hb = second.StartRoutine(CountFrames(b));
  FrameRunner::Run(1);
  first.GetObject().SetActive(false);
  GetWorld().Destroy(second.GetObject());
  FrameRunner::Run(3);
  // One count at the start and one in the first frame; disabling stops the routine at once.
  // Destroying waits for the end of the frame, so the other routine may count once more, up to 3.
  EXPECT_EQ(a, 2);
  EXPECT_LE(b, 3);
  EXPECT_TRUE(ha.IsDone());
  EXPECT_TRUE(hb.IsDone());
  first.GetObject().SetActive(true);
  FrameRunner::Run(2);
  EXPECT_EQ(a, 2) << "a stopped routine does not come back with its owner";
}

Routine WaitScaled(float seconds, bool& done) {
  co_await WaitSeconds(seconds);
  done = true;
}
Routine WaitReal(float seconds, bool& done) {
  co_await WaitRealSeconds(seconds);
  done = true;
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsRun) {
  bool scaled = false, real = false;
  Host& host = NewHost();
  host.StartRoutine(WaitScaled(0.5f, scaled));
  host.StartRoutine(WaitReal(0.5f, real));
  Time::SetTimeScale(0);
  FrameRunner::RunSeconds(1.0f);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  // Only time at scale 1 counts for the scaled wait: 0.4 is short of 0.5, and 0.11 more makes
  // 0.51, just past it.
  FrameRunner::RunSeconds(0.4f);
  EXPECT_FALSE(scaled);
  FrameRunner::RunSeconds(0.11f);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitsOnFramesConditionsSubRoutinesAndHandles) {
  std::vector<std::string> trace;
  bool flag = false;
  // The captures live in the lambda object and not in the coroutine, so each capturing lambda is
  // kept in a named variable while its routine runs. Calling a temporary one would leave the
  // captures dangling after the first pause.
  auto child = [&]() -> Routine {
    trace.push_back("child start");
    co_await WaitFrames(2);
    trace.push_back("child end");
  };
  auto parent = [&]() -> Routine {
    co_await child();
    trace.push_back("after child");
    co_await WaitUntil([&] { return flag; });
    trace.push_back("after flag");
  };
  Host& host = NewHost();
  RoutineHandle h = host.StartRoutine(parent());
  bool waiterDone = false;
  auto waiter = [&]() -> Routine {
    co_await Wait(h);
    waiterDone = true;
  };
  host.StartRoutine(waiter());
  EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
  FrameRunner::Run(2);
  // The parent goes on in the same frame in which its child ends.
  EXPECT_EQ(trace, (std::vector<std::string>{"child start", "child end", "after child"}));
  FrameRunner::Run(3);
  EXPECT_FALSE(h.IsDone());
  flag = true;
  FrameRunner::Run(1);
  EXPECT_TRUE(h.IsDone());
  // The waiter is given one more frame, so the test does not depend on which routine is resumed
  // first.
  FrameRunner::Run(1);
  EXPECT_TRUE(waiterDone);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndOthersGoOn) {
  LogCapture log;
  int counter = 0;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  Host& host = NewHost();
  RoutineHandle bad = host.StartRoutine(failing());
  host.StartRoutine(CountFrames(counter));
  FrameRunner::Run(3);
  EXPECT_TRUE(bad.Failed());
  EXPECT_TRUE(log.ContainsFragment("failed: boom"));
  // One at the start and three frames: the exception in the first frame cost the other routine
  // nothing.
  EXPECT_EQ(counter, 4);
}

TEST_F(RoutineTest, ARoutineCanDisableItsOwnObject) {
  int after = 0;
  Host& host = NewHost();
  auto selfStop = [&]() -> Routine {
    co_await NextFrame();
    // Stops the routine from within its own body. The code runs on to the next co_await and is not
    // resumed from there, so the increment after it is not reached.
    host.GetObject().SetActive(false);
    co_await NextFrame();
    ++after;
  };
  RoutineHandle h = host.StartRoutine(selfStop());
  FrameRunner::Run(3);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(after, 0);
}

}  // namespace
