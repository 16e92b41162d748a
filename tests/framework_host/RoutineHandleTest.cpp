/*
 * Runs coroutines through App::StartRoutine and checks what the returned AsyncProcessHandle
 * reports. A routine runs up to its first real wait inside StartRoutine itself and is resumed by
 * later frames. When it ends, the handle is marked terminated with its result or error, then
 * OnTerminate is raised, and only then does the handle's task complete. Stopping a routine skips
 * all of these steps. Ids are counted by the host, so the fixture's reset makes every test start
 * again at 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/host/RoutineWaits.h"
#include "HostFixture.h"

namespace {

using Vantor::App;
using Vantor::AsyncProcessHandle;

eng::Routine EndsAtOnce() { co_return; }

// The message is taken by value because a coroutine copies such parameters into its own frame; a
// reference could dangle after the first wait.
eng::Routine FailsAfterAFrame(std::string message) {
  co_await eng::NextFrame();
  throw std::runtime_error(message);
}

eng::Routine WaitsFrames(int frames) { co_await Vantor::Routine::WaitForFrames(frames); }

using RoutineHandleTest = hosttest::HostTest;

TEST_F(RoutineHandleTest, AReportingRoutineEndsWithItsLastValueAndTerminatesOnce) {
  // The routine keeps state of its maker (the capture) across its waits.
  auto steps = std::make_shared<std::vector<int>>();
  int terminations = 0;
  // Captures live in the lambda object and not in the coroutine's frame, so the lambda has to stay
  // alive until the routine has ended. StartRoutine is given the lambda itself, not its result,
  // and can keep it.
  AsyncProcessHandle handle = App::StartRoutine([steps](std::any& result) -> eng::Routine {
    for (int i = 1; i <= 3; ++i) {
      co_await eng::NextFrame();
      steps->push_back(i);
      // Each assignment replaces the one before: 10, then 20, then 30, which is what the handle
      // reports at the end.
      result = i * 10;
    }
  });
  auto subscription = handle.OnTerminate().Connect([&] {
    ++terminations;
    EXPECT_TRUE(handle.IsTerminated()) << "terminated before OnTerminate";
    EXPECT_FALSE(handle.Task()->IsDone()) << "the task completes after OnTerminate";
  });
  EXPECT_TRUE(App::Host()->IsRoutineRunning(handle.Id()));
  Frames(2);
  EXPECT_FALSE(handle.IsTerminated());
  // Values the routine has assigned so far are not visible through the handle until it ends.
  EXPECT_FALSE(handle.Result().has_value());
  Frames(2);
  ASSERT_TRUE(handle.IsTerminated());
  EXPECT_EQ(std::any_cast<int>(handle.Result()), 30);
  EXPECT_FALSE(handle.HasError());
  EXPECT_TRUE(handle.Task()->IsDone());
  EXPECT_FALSE(handle.Task()->Failed());
  EXPECT_EQ(*steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(terminations, 1);
  EXPECT_FALSE(App::Host()->IsRoutineRunning(handle.Id()));
}

TEST_F(RoutineHandleTest, ARoutineThatEndsAtOnceCompletesWithNoResultAndLeavesNothingRunning) {
  AsyncProcessHandle handle = App::StartRoutine(EndsAtOnce());
  // No frame has run: a routine without a wait is finished before StartRoutine returns.
  EXPECT_TRUE(handle.IsTerminated());
  EXPECT_FALSE(handle.Result().has_value());
  EXPECT_FALSE(handle.HasError());
  EXPECT_EQ(App::Host()->RunningRoutineCount(), 0u);
}

TEST_F(RoutineHandleTest, AFailingRoutineReportsItsExceptionAndIsPassedOnOnlyWhenAsked) {
  struct Case {
    bool throwException;
    bool engineLogsIt;
  };
  // The handle and its task report the error in both cases. The switch decides only whether the
  // exception is also passed on to the engine, which then logs it.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.throwException);
    if (c.throwException)
      App::EnableThrowException();
    else
      App::DisableThrowException();
    eng::LogCapture log;
    int terminations = 0;
    AsyncProcessHandle handle = App::StartRoutine(FailsAfterAFrame("broken"));
    auto subscription = handle.OnTerminate().Connect([&] { ++terminations; });
    Frames(3);
    ASSERT_TRUE(handle.IsTerminated());
    EXPECT_TRUE(handle.HasError());
    EXPECT_EQ(handle.ErrorMessage(), "broken");
    EXPECT_FALSE(handle.Result().has_value());
    EXPECT_TRUE(handle.Task()->Failed());
    EXPECT_EQ(handle.Task()->Error(), "broken");
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(log.ContainsFragment("failed: broken"), c.engineLogsIt);
    EXPECT_FALSE(App::Host()->IsRoutineRunning(handle.Id()));
  }
}

TEST_F(RoutineHandleTest, ARoutineWaitingOnAHandleResumesAfterItEndedAndSeesTheResult) {
  AsyncProcessHandle work = App::StartRoutine([](std::any& result) -> eng::Routine {
    co_await Vantor::Routine::WaitForFrames(3);
    result = std::string("done");
  });
  std::string seen;
  bool terminatedWhenResumed = false;
  // The handle is captured by value and shares its state with the one outside. The two references
  // are to locals that outlive the frames run below.
  App::StartRoutine([work, &seen, &terminatedWhenResumed](std::any&) -> eng::Routine {
    co_await work;
    // The result may be read here without a check because the wait ends only after the awaited
    // handle has terminated.
    terminatedWhenResumed = work.IsTerminated();
    seen = std::any_cast<std::string>(work.Result());
  });
  // Two frames fall short of the three that the awaited routine needs.
  Frames(2);
  EXPECT_TRUE(seen.empty());
  Frames(2);
  EXPECT_TRUE(terminatedWhenResumed);
  EXPECT_EQ(seen, "done");
}

TEST_F(RoutineHandleTest, IdsCountUpFromZeroAndAreNeverReused) {
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(App::StartRoutine(WaitsFrames(1)).Id());
  Frames(2);
  // The first three routines have ended by now, yet their ids are not given out again. A routine
  // that ends at once uses up an id as well.
  ids.push_back(App::StartRoutine(EndsAtOnce()).Id());
  ids.push_back(App::StartRoutine(WaitsFrames(1)).Id());
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RoutineHandleTest, StopRoutineEndsItWithoutCompletingTheHandleAndIgnoresUnknownIds) {
  int terminations = 0;
  bool ranOn = false;
  AsyncProcessHandle handle = App::StartRoutine([&](std::any&) -> eng::Routine {
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    ranOn = true;
  });
  auto subscription = handle.OnTerminate().Connect([&] { ++terminations; });
  // One frame leaves the routine in its second wait, so the stop comes before the flag is set.
  Frames(1);
  App::StopRoutine(handle);
  EXPECT_FALSE(App::Host()->IsRoutineRunning(handle.Id()));
  Frames(3);
  EXPECT_FALSE(ranOn);
  // A stopped routine's handle stays unterminated and OnTerminate is not raised, so neither can
  // serve as a sign that it was stopped.
  EXPECT_FALSE(handle.IsTerminated());
  EXPECT_EQ(terminations, 0);
  App::StopRoutine(handle);                  // already stopped
  App::StopRoutine(AsyncProcessHandle(99));  // never started
  // This routine has already ended, so its id is no longer a running one and the call does
  // nothing.
  App::StopRoutine(App::StartRoutine(EndsAtOnce()));
}

TEST_F(RoutineHandleTest, ANullRoutineIsRefusedWithAnErrorAndTakesNoId) {
  eng::LogCapture log;
  // A default-constructed Routine holds no coroutine and counts as null.
  AsyncProcessHandle refused = App::StartRoutine(eng::Routine{});
  EXPECT_TRUE(log.Contains("StartRoutine: the argument \"routine\" is null"));
  EXPECT_TRUE(refused.IsTerminated());
  EXPECT_TRUE(refused.HasError());
  // Id 0 is still free, so the refused call did not use one.
  EXPECT_EQ(App::StartRoutine(EndsAtOnce()).Id(), 0);
}

TEST_F(RoutineHandleTest, FrameWaitsCountFramesAndEmptyWaitsDoNotWait) {
  std::vector<long> resumedAt;
  App::StartRoutine([&](std::any&) -> eng::Routine {
    const long start = eng::Time::FrameCount();
    co_await Vantor::Routine::WaitFor(0);
    co_await Vantor::Routine::WaitForUnscaled(-1);
    co_await Vantor::Routine::WaitForFrames(0);
    // Waits of zero or negative length go on without suspending, so this point is reached before
    // any frame has run.
    resumedAt.push_back(eng::Time::FrameCount() - start);
    co_await Vantor::Routine::WaitForFrames(3);
    resumedAt.push_back(eng::Time::FrameCount() - start);
    // 0.5 s at 0.25 s a frame is two frames, which brings the count from 3 to 5.
    co_await Vantor::Routine::WaitFor(0.5f);
    resumedAt.push_back(eng::Time::FrameCount() - start);
  });
  EXPECT_EQ(resumedAt, std::vector<long>{0});
  Frames(2);
  EXPECT_EQ(resumedAt.size(), 1u);
  Frames(1);
  EXPECT_EQ(resumedAt, (std::vector<long>{0, 3}));
  Frames(2);
  EXPECT_EQ(resumedAt, (std::vector<long>{0, 3, 5}));
}

}  // namespace
