/*
 * Steps delays made through App::Delay in frames of 0.25 s and checks when their callbacks fire
 * and what their handles report. A test creates a delay, advances time with Frames() and reads the
 * handle, the shared counter and the host's pending and active counts. A new delay is pending
 * until the next frame step makes it active, and the bulk calls depend on that order because they
 * reach active delays only. The base fixture resets the engine around each test, so no delay
 * carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "HostFixture.h"

namespace {

using Vantor::App;
using Vantor::DelayHandle;

class DelayTest : public hosttest::HostTest {
 protected:
  int fired = 0;
  // The callback captures the fixture itself. That works because TearDown resets the engine while
  // the fixture still exists.
  std::function<void()> Count() {
    return [this] { ++fired; };
  }
};

TEST_F(DelayTest, FiresOnceWhenItsTimeHasComeAndIsThenDropped) {
  auto delay = App::Delay(1.0f, Count());
  EXPECT_EQ(Host().PendingDelayCount(), 1u) << "a new delay waits for the next frame step";
  Frames(3);  // 0.75 s
  EXPECT_EQ(fired, 0);
  EXPECT_NEAR(delay->GetTimeElapsed(), 0.75f, 1e-5);
  EXPECT_NEAR(delay->GetRatioComplete(), 0.75f, 1e-5);
  // The fourth step brings the total to 4 x 0.25 = 1.0 s, the full length.
  Frames(1);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(delay->IsCompleted());
  EXPECT_EQ(Host().ActiveDelayCount(), 0u);
  Frames(8);
  EXPECT_EQ(fired, 1);
}

TEST_F(DelayTest, AZeroLengthDelayCompletesOnItsFirstStepWithFiniteRatios) {
  std::vector<float> updates;
  auto delay = App::Delay(0.0f, Count(), [&](float elapsed) { updates.push_back(elapsed); });
  // With a length of zero a plain elapsed / length would be 0 / 0, so the ratios have to be finite
  // even before the first step.
  EXPECT_TRUE(std::isfinite(delay->GetRatioComplete()));
  EXPECT_TRUE(std::isfinite(delay->GetRatioRemaining()));
  Frames(1);
  EXPECT_EQ(fired, 1);
  // The update callback gets the elapsed time held to the delay's length, 0, and not the 0.25 s
  // the frame took.
  EXPECT_EQ(updates, std::vector<float>{0.0f});
  EXPECT_EQ(delay->GetRatioComplete(), 1.0f);
  EXPECT_EQ(delay->GetRatioRemaining(), 0.0f);
  // Lengths that are not a real duration behave the same.
  for (float odd : {-1.0f, NAN}) {
    // NaN makes every ordered comparison false, so a bare "elapsed >= length" test would never
    // complete such a delay.
    auto other = App::Delay(odd, Count());
    Frames(1);
    EXPECT_TRUE(other->IsCompleted()) << odd;
    EXPECT_TRUE(std::isfinite(other->GetRatioComplete()));
  }
}

TEST_F(DelayTest, APausedDelayKeepsItsElapsedTimeAndFinishesItsPeriodAfterResume) {
  auto delay = App::Delay(2.0f, Count());
  Frames(2);  // 0.5 s
  App::PauseDelay(delay);
  // The pause is five times the delay's length, so counting any real part of it would make the
  // delay fire here.
  for (int i = 0; i < 40; ++i) {  // 10 s of pause
    Frames(1);
    ASSERT_NEAR(delay->GetTimeElapsed(), 0.5f, 1e-5) << "frame " << i;
  }
  EXPECT_EQ(fired, 0);
  App::ResumeDelay(delay);
  // 0.5 s before the pause plus 5 x 0.25 s gives 1.75 of 2 s, which leaves the 0.25 s checked
  // below.
  Frames(5);  // 1.25 s after the resume
  EXPECT_EQ(fired, 0);
  EXPECT_NEAR(delay->GetTimeRemaining(), 0.25f, 1e-5);
  Frames(1);  // 1.5 s after
  EXPECT_EQ(fired, 1);
}

TEST_F(DelayTest, ACancelledDelayIsDoneAtOnceAndNeverFires) {
  auto delay = App::Delay(2.0f, Count());
  Frames(2);
  App::CancelDelay(delay);
  EXPECT_TRUE(delay->IsDone());
  EXPECT_NEAR(delay->GetTimeElapsed(), 0.5f, 1e-5);
  App::ResumeDelay(delay);  // does not revive it
  Frames(3);                // 1.25 s
  // Five frames have passed since creation, yet the handle still reads the 0.5 s at which it was
  // cancelled.
  EXPECT_NEAR(delay->GetTimeElapsed(), 0.5f, 1e-5);
  Frames(3);  // past the moment it would have fired, the full length reads
  // Eight frames make 2 s, so elapsed time alone does not tell a cancelled delay from a completed
  // one.
  EXPECT_EQ(delay->GetTimeElapsed(), 2.0f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Host().ActiveDelayCount(), 0u);
  App::CancelDelay(nullptr);  // a null handle is ignored
  App::PauseDelay(nullptr);
}

TEST_F(DelayTest, ALoopedDelayFiresEveryPeriodAndAtMostOncePerFrame) {
  auto everySecond = App::Delay(1.0f, Count(), {}, /*isLooped=*/true);
  Frames(12);  // 3 s
  // The periods end on frames 4, 8 and 12.
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(everySecond->IsDone());
  App::CancelDelay(everySecond);

  fired = 0;
  App::Delay(0.1f, Count(), {}, /*isLooped=*/true);  // shorter than a frame
  Frames(4);
  // Four frames last 1 s, room for ten periods of 0.1 s, but missed periods are not made up: one
  // call per frame gives 4.
  EXPECT_EQ(fired, 4);
}

TEST_F(DelayTest, ARealTimeDelayRunsWhileGameTimeIsFrozen) {
  int realFired = 0;
  App::Delay(1.0f, Count());
  App::Delay(1.0f, [&] { ++realFired; }, {}, false, /*useRealTime=*/true);
  eng::Time::SetTimeScale(0);
  // Eight frames are 2 s of real time, enough for the real-time delay, while the scaled one gains
  // nothing.
  Frames(8);
  EXPECT_EQ(realFired, 1);
  EXPECT_EQ(fired, 0);
  eng::Time::SetTimeScale(1);
  // The frozen frames did not count, so the scaled delay still needs its whole 1 s, four frames.
  Frames(4);
  EXPECT_EQ(fired, 1);
}

TEST_F(DelayTest, ADelayEndsSilentlyOnceItsOwnerIsDestroyed) {
  eng::Object& owner = eng::GetWorld().CreateObject("owner");
  auto& component = owner.AddComponent<eng::Component>();
  auto delay = App::Delay(component, 1.0f, Count());
  Frames(1);
  // The owner is gone after two frames, well before the delay would be due on the fourth.
  eng::GetWorld().Destroy(owner);  // at the end of the next frame
  Frames(8);
  EXPECT_TRUE(delay->IsOwnerDestroyed());
  EXPECT_TRUE(delay->IsDone());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Host().ActiveDelayCount(), 0u);
}

TEST_F(DelayTest, BulkOperationsReachTheActiveDelaysOnly) {
  auto active = App::Delay(1.0f, Count());
  // This step moves the first delay from pending to active; the one made after it stays pending
  // for the bulk calls below.
  Frames(1);
  auto pending = App::Delay(0.5f, Count());
  App::PauseAllDelay();
  EXPECT_TRUE(active->IsPaused());
  EXPECT_FALSE(pending->IsPaused()) << "not active before the next frame step";
  App::ResumeAllDelay();
  EXPECT_FALSE(active->IsPaused());

  App::CancelAllDelay();
  EXPECT_TRUE(active->IsCancelled());
  // A holder of a dropped pending delay cannot learn of it from IsCancelled.
  EXPECT_FALSE(pending->IsCancelled()) << "dropped without being cancelled";
  Frames(8);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Host().ActiveDelayCount() + Host().PendingDelayCount(), 0u);
}

TEST_F(DelayTest, CallbacksMayCancelEverythingOrScheduleMore) {
  std::shared_ptr<DelayHandle> second;
  App::Delay(0.25f, [&] {
    // Cancelling comes before the new delay is made, so the new one is not caught by it, while the
    // 5 s delay is cancelled in the same frame.
    App::CancelAllDelay();
    second = App::Delay(0.25f, Count());
  });
  auto other = App::Delay(5.0f, Count());
  Frames(1);
  EXPECT_TRUE(other->IsCancelled());
  Frames(1);
  EXPECT_EQ(fired, 1) << "the delay made during the step runs from the next one";
}

TEST_F(DelayTest, ACallbackThatThrowsIsLoggedAndTheDelayStillCompletes) {
  eng::LogCapture log;
  auto failing = App::Delay(0.25f, [] { throw std::runtime_error("boom"); });
  // Both delays are due on the same frame, and the failing one was made first.
  auto next = App::Delay(0.25f, Count());
  Frames(3);
  EXPECT_TRUE(log.Contains("A delay's completion callback failed: boom"));
  EXPECT_TRUE(failing->IsCompleted());
  EXPECT_EQ(fired, 1) << "the delays after it still ran";
  EXPECT_EQ(Host().ActiveDelayCount(), 0u);
}

TEST_F(DelayTest, WithoutAHostADelayIsRefusedWithAnError) {
  // This removes the host that SetUp installed.
  eng::Engine::Reset();
  eng::LogCapture log;
  auto delay = App::Delay(0.0f, Count());
  // The refused call still returns a handle, so callers can use the result without a null check.
  ASSERT_NE(delay, nullptr);
  Frames(2);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(log.ContainsFragment("App.Delay: the host does not exist yet"));
}

}  // namespace
