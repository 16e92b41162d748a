/*
 * Checks tweens against a clock that the tests move by hand, comparing written values and callback
 * counts with results worked out beforehand. A test builds tweens on the shared TweenSystem, and
 * Frame then advances eng::Time and runs Update in small steps, which drives getters, setters and
 * callbacks. Timing, loops and easing come first, then control through handles and targets, then
 * callbacks that kill, start or clear tweens in the middle of an update. The system and the clock
 * are global, so the fixture resets both around every test.
 */
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenSystem;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::Reset();
    TweenSystem::Instance().Clear();
  }
  void TearDown() override {
    // Tweens still running hold lambdas that point at this fixture or at locals of the test. They
    // must be gone before another test calls Update.
    TweenSystem::Instance().Clear();
    eng::Time::Reset();
  }

  // Advances `seconds` in frames of at most 0.25 s (the clock caps one scaled step at 1/3 s).
  static void Frame(float seconds) {
    // The body runs at least once, so even Frame(0) gives one update. Frame(0.3f) makes two
    // updates, of 0.25 s and about 0.05 s, and Frame(1) makes four.
    do {
      const float dt = std::min(seconds, 0.25f);
      // The clock moves first because Update takes no time argument: it can only work from the
      // step that eng::Time has just made.
      eng::Time::Advance(dt);
      TweenSystem::Instance().Update();
      seconds -= dt;
    } while (seconds > 0);
  }
  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }

  // A float tweened from `value` to `end` over `duration`, linear unless changed.
  Tween Linear(float end, float duration) {
    // Getter and setter share one member, so a test can change value by hand between frames and
    // see whether the tween reads it, overwrites it or leaves it alone.
    return TweenSystem::Instance()
        .To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  float value = 0;
  int completions = 0;
  std::function<void()> countCompletion = [this] { ++completions; };
};

// Something a tween can animate that may be destroyed while the tween runs.
struct Sprite : eng::Trackable {
  // Starts at 1 so that a tween towards 0 shows as a drop below 1.
  float alpha = 1;
};

// The range is 8 wide, so 0.25 s gives 2 + 8 * 0.25 = 4 and 0.75 s gives 8. The end is compared
// with EXPECT_EQ, not EXPECT_FLOAT_EQ: the last write must be the end value itself, without
// rounding left over from interpolation.
TEST_F(TweenTest, FloatTweenRunsFromItsCurrentValueToTheEndExactly) {
  value = 2;
  Tween tween = Linear(10, 1).OnComplete(countCompletion);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 1u);

  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(value, 8);
  Frame(0.3f);  // overshooting the end lands on it
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);

  value = 3;  // an ended tween never writes again
  Frame(0.25f);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBeginsNotWhenBuilt) {
  value = 0;
  Linear(10, 1).SetDelay(0.5f);
  value = 6;  // moved by someone else before the tween begins
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 6);
  Frame(0.5f);
  // Half of the way from 6 to 10. A start read at build time would give 0 + 10 * 0.5 = 5 here.
  EXPECT_FLOAT_EQ(value, 8);
}

// Every component is interpolated by the same fraction, alpha included: white (1, 1, 1, 1) on its
// way to clear is 0.5 in all four channels at half time.
TEST_F(TweenTest, VectorAndColourTweensReachTheirEnds) {
  auto& tweens = TweenSystem::Instance();
  eng::Vec3 position{1, 1, 0};
  eng::Color tint = eng::Color::White();
  tweens.To([&] { return position; }, [&](eng::Vec3 p) { position = p; }, eng::Vec3{3, 5, 1}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return tint; }, [&](eng::Color c) { tint = c; }, eng::Color::Clear(), 1).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_EQ(position, (eng::Vec3{2, 3, 0.5f}));
  EXPECT_EQ(tint, (eng::Color{0.5f, 0.5f, 0.5f, 0.5f}));
  Frame(0.5f);
  EXPECT_EQ(position, (eng::Vec3{3, 5, 1}));
  EXPECT_EQ(tint, eng::Color::Clear());
}

TEST_F(TweenTest, ExplicitStartAndRelativeEnd) {
  auto& tweens = TweenSystem::Instance();
  float fixedStart = 100;
  // FromTo takes no getter, so the 100 already in the variable plays no part: at half time the
  // value is 2, halfway from 0 to 4.
  tweens.FromTo([&](float v) { fixedStart = v; }, 0, 4, 1).SetEase(Ease::Linear);
  eng::Vec3 position{1, 2, 0};
  tweens.To([&] { return position; }, [&](eng::Vec3 p) { position = p; }, eng::Vec3{0, 3, 0}, 1)
      .SetEase(Ease::Linear)
      .SetRelative();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(fixedStart, 2);
  Frame(0.5f);
  EXPECT_EQ(fixedStart, 4);
  // With SetRelative the end is an offset from the start: {1, 2, 0} + {0, 3, 0} = {1, 5, 0}. Taken
  // as absolute it would be {0, 3, 0}.
  EXPECT_EQ(position, (eng::Vec3{1, 5, 0}));
}

TEST_F(TweenTest, EaseShapesTheValueButNotTheEnds) {
  Linear(1, 1).SetEase(Ease::OutBack);
  Frame(0.5f);
  EXPECT_NEAR(value, 1.0876975f, 1e-5f);  // overshooting eases are not clamped
  Frame(0.5f);
  EXPECT_EQ(value, 1);
  value = 0;
  TweenSystem::Instance().To([this] { return value; }, [this](float v) { value = v; }, 1, 1);  // default OutQuad
  Frame(0.5f);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where linear would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

// The runs last 1 s each, so the loop count is also the completion time in seconds. With Yoyo the
// parity of the count picks the final value: two runs go 0, 10, 0 and end at 0, three runs end at
// 10.
TEST_F(TweenTest, CompletesExactlyOnceWithAndWithoutLoops) {
  struct Case {
    int loops;
    LoopType type;
    float midValue;  // at 1.5 s
    float endValue;
    float completesAfter;
  };
  const Case cases[] = {
      {1, LoopType::Restart, 10, 10, 1},  // ended at 1 s
      {3, LoopType::Restart, 5, 10, 3},   // halfway through the second run
      {2, LoopType::Yoyo, 5, 0, 2},       // halfway back
      {3, LoopType::Yoyo, 5, 10, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    TweenSystem::Instance().Clear();
    value = 0;
    completions = 0;
    Tween tween = Linear(10, 1).SetLoops(c.loops, c.type).OnComplete(countCompletion);
    float mid = -1, completedAt = -1;
    // Ten frames of 0.5 s make 5 s, well past the longest case of 3 s, so a second completion
    // would still be counted. Frame 3 ends at 1.5 s, and completedAt keeps the first frame that
    // saw the callback.
    for (int frame = 1; frame <= 10; ++frame) {
      Frame(0.5f);
      if (frame == 3) mid = value;
      if (completions == 1 && completedAt < 0) completedAt = frame * 0.5f;
    }
    EXPECT_FLOAT_EQ(mid, c.midValue);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(completedAt, c.completesAfter);
    EXPECT_EQ(value, c.endValue);
    EXPECT_FALSE(tween.IsActive());
  }
}

// One update can cross several 0.1 s runs: the first goes from 0 to 0.25 s, the third from 0.3 to
// 0.55 s and so past the end at 0.5 s. The fifth run goes forward, hence the final 10.
TEST_F(TweenTest, OneLongFrameCrossingEveryLoopCompletesOnce) {
  Linear(10, 0.1f).SetLoops(5, LoopType::Yoyo).OnComplete(countCompletion);
  Frame(0.3f);  // capped scaled step; still beyond the 0.5 s total after two frames
  Frame(0.3f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Tween tween = Linear(10, 1).SetLoops(eng::kInfiniteLoops, LoopType::Yoyo).OnComplete(countCompletion);
  Frames(101, 0.25f);  // 25.25 s: a quarter into the 26th run, which runs back
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(completions, 0);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 0);
}

// With no duration there is no elapsed fraction to compute, so the first update must go straight
// to the end value and the callback.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstFrame) {
  Linear(7, 0).OnComplete(countCompletion);
  Frame(0.01f);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndKillCompleteJumpsToTheEnd) {
  Tween killed = Linear(10, 1).OnComplete(countCompletion);
  Frame(0.5f);
  killed.Kill();
  // Long enough to finish the tween had it survived. The value stays at the 5 it had when killed.
  Frame(1);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(killed.IsActive());

  Tween completed = Linear(20, 1).SetDelay(3).OnComplete(countCompletion);
  completed.Kill(true);  // even before it began: the start is read, then the end applied
  EXPECT_EQ(value, 20);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(completed.IsActive());
  completed.Kill(true);  // a second kill of an ended tween does nothing
  Frame(5);
  EXPECT_EQ(completions, 1);
}

// Two yoyo runs go 1, 9, 1, so completing must write the start value 1 and not the end value 9
// that was passed in.
TEST_F(TweenTest, KillCompleteOfAYoyoEndsWhereItsLastRunEnds) {
  value = 1;
  Linear(9, 1).SetLoops(2, LoopType::Yoyo).Kill(true);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, KillTargetEndsEveryTweenOfThatTargetOnly) {
  auto& tweens = TweenSystem::Instance();
  // Only the addresses of these ints matter: they serve as keys that group tweens, and their
  // values are never read.
  int keyA = 0, keyB = 0;
  float a1 = 0, a2 = 0, b = 0;
  int completedA = 0, completedB = 0;
  tweens.To([&] { return a1; }, [&](float v) { a1 = v; }, 1, 1).SetTarget(&keyA).OnComplete([&] { ++completedA; });
  tweens.To([&] { return a2; }, [&](float v) { a2 = v; }, 1, 1).SetTarget(&keyA).OnComplete([&] { ++completedA; });
  Tween other = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetTarget(&keyB).OnComplete([&] {
    ++completedB;
  });
  EXPECT_EQ(tweens.CountTarget(&keyA), 2u);

  tweens.KillTarget(&keyA);
  EXPECT_EQ(tweens.CountTarget(&keyA), 0u);
  EXPECT_TRUE(other.IsActive());
  Frame(1);
  // No update ran between building and killing, so both values are still untouched.
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(completedA, 0);
  EXPECT_EQ(completedB, 1);

  tweens.To([&] { return a1; }, [&](float v) { a1 = v; }, 5, 1).SetTarget(&keyA).OnComplete([&] { ++completedA; });
  tweens.KillTarget(&keyA, true);
  EXPECT_EQ(a1, 5);
  EXPECT_EQ(completedA, 1);
}

TEST_F(TweenTest, PauseTargetAndPlayTarget) {
  auto& tweens = TweenSystem::Instance();
  int key = 0;
  Tween tween = Linear(10, 1).SetTarget(&key);
  tweens.PauseTarget(&key);
  EXPECT_FALSE(tween.IsPlaying());
  Frame(0.5f);
  EXPECT_EQ(value, 0);
  tweens.PlayTarget(&key);
  Frame(0.5f);
  // Exactly half way: the 0.5 s spent paused is not made up after PlayTarget.
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, PauseFreezesAndPlayResumesWhereItWas) {
  Tween tween = Linear(10, 1);
  Frame(0.3f);
  tween.Pause();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  // One second in total, enough to finish the tween if the pause did not hold. Afterwards 0.3 s +
  // 0.2 s of running time gives 5.
  Frames(5, 0.2f);
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0.3f);
  tween.Play();
  Frame(0.2f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItHasPassed) {
  value = 1;
  Tween tween = Linear(11, 1).SetDelay(0.5f).OnComplete(countCompletion);
  EXPECT_FLOAT_EQ(tween.Delay(), 0.5f);
  Frame(0.25f);
  EXPECT_EQ(value, 1);
  // Elapsed counts from the end of the delay, so it stays 0 while the tween waits.
  EXPECT_EQ(tween.Elapsed(), 0);
  Frame(0.5f);  // 0.25 s past the delay
  EXPECT_FLOAT_EQ(value, 3.5f);
  Frame(0.75f);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndRunsTheWholeTimeAgain) {
  value = 2;
  Tween tween = Linear(12, 1).SetDelay(0.2f).OnComplete(countCompletion);
  // Steps of 0.25, 0.25 and 0.2 s. The first one crosses the 0.2 s delay, and its remaining 0.05 s
  // must count towards the run: 0.7 - 0.2 = 0.5 s gives 2 + 10 * 0.5 = 7.
  Frame(0.7f);
  EXPECT_FLOAT_EQ(value, 7);
  tween.Restart();
  EXPECT_EQ(value, 2);  // back at the start read when it began, not at the current value
  EXPECT_TRUE(tween.IsPlaying());
  Frame(0.2f);  // the delay runs again
  EXPECT_EQ(value, 2);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 7);
  Frame(0.5f);
  EXPECT_EQ(value, 12);
  // The first run was cut off by Restart before its end, so only the second one calls back.
  EXPECT_EQ(completions, 1);
}

// Without auto-kill a finished tween stays active but stops playing. It must not call back again
// on later frames, yet Restart makes it count a new completion.
TEST_F(TweenTest, AKeptTweenCanBeRestartedAndCompletesOncePerRun) {
  Tween tween = Linear(10, 1).SetAutoKill(false).OnComplete(countCompletion);
  Frame(1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  Frames(3, 1);
  EXPECT_EQ(completions, 1);

  tween.Restart();
  EXPECT_EQ(value, 0);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
  Frame(0.5f);
  EXPECT_EQ(completions, 2);
  tween.Kill(true);  // already complete: no further callback
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(tween.IsActive());
}

// Unlike Restart, Rewind leaves the tween paused, so the next frame changes nothing until Play.
// From there 0.25 s gives 1 + 4 * 0.25 = 2.
TEST_F(TweenTest, RewindPutsTheStartBackAndPauses) {
  value = 1;
  Tween tween = Linear(5, 1).SetLoops(eng::kInfiniteLoops);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 3);
  tween.Rewind();
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(tween.Elapsed(), 0);
  Frame(0.5f);
  EXPECT_EQ(value, 1);
  tween.Play();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(value, 2);
}

// The start is given and needs no getter, so Rewind can write 0 at once, although the 0.2 s delay
// has not even started to run.
TEST_F(TweenTest, RewindOfAnExplicitStartAppliesItEvenBeforeTheTweenBegan) {
  float scale = 1;
  Tween tween = TweenSystem::Instance().FromTo([&](float v) { scale = v; }, 0, 1, 0.5f).SetDelay(0.2f);
  tween.Rewind();
  EXPECT_EQ(scale, 0);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledOnesRun) {
  float scaled = 0, unscaled = 0;
  auto& tweens = TweenSystem::Instance();
  tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on the unscaled clock.
  tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  eng::Time::SetTimeScale(0);
  Frame(0.5f);
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  eng::Time::SetTimeScale(2);
  Frame(0.25f);
  // At scale 2 the 0.25 s frame is worth 0.5 s to the scaled tween, which stood still until now,
  // but only 0.25 s to the unscaled one.
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, ATweenWhoseTargetDiedIsDroppedWithoutTouchingIt) {
  auto sprite = std::make_unique<Sprite>();
  Sprite* raw = sprite.get();
  auto& tweens = TweenSystem::Instance();
  // The lambdas hold a bare pointer and cannot tell whether the sprite is alive. That knowledge
  // comes from SetTarget, given an object derived from eng::Trackable.
  Tween tween = tweens.To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0, 1)
                    .SetTarget(raw)
                    .OnComplete(countCompletion);
  Frame(0.5f);
  EXPECT_LT(sprite->alpha, 1);

  EXPECT_EQ(tweens.CountTarget(raw), 1u);
  sprite.reset();  // the setter would now write freed memory (the sanitizer build checks it)
  tween.Kill(true);  // completing a tween of a dead target neither applies nor calls back
  Frame(1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The sprite dies halfway through an update, so checking targets once before the walk over the
// tweens is not enough: each needs its check when its turn comes.
TEST_F(TweenTest, ATargetDyingInsideAnUpdateStopsItsLaterTweensThatSameFrame) {
  auto sprite = std::make_unique<Sprite>();
  Sprite* raw = sprite.get();
  auto& tweens = TweenSystem::Instance();
  // The first tween's end destroys the sprite; the second, updated after it, must not write.
  Linear(1, 0.5f).OnComplete([&] { sprite.reset(); });
  tweens.To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0, 1).SetTarget(raw);
  Frame(0.5f);
  EXPECT_FALSE(sprite);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensWhichThenNeverCallBack) {
  int completedSecond = 0;
  float other = 0;
  auto& tweens = TweenSystem::Instance();
  // Declared before the first tween because that tween's callback captures it by reference. It
  // names nothing until the assignment below.
  Tween second;
  Linear(1, 1).OnComplete([&] {
    ++completions;
    second.Kill();
  });
  second = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 1).OnComplete([&] { ++completedSecond; });
  Frame(1);  // both end in this frame; the first runs first and kills the second
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedSecond, 0);
  // Its last write was at 0.75 s, where OutQuad gives 1 - 0.25^2 = 0.9375.
  EXPECT_LT(other, 1);  // stopped short of its end
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The handle is captured by reference, so the callback sees the assigned tween. Were the
// replacement callback ever called, updates would pass 100. The value 2.5 shows that the setter
// had already run in the update whose callback killed the tween.
TEST_F(TweenTest, ATweenMayKillItselfFromItsOwnCallbacks) {
  Tween tween;
  int updates = 0;
  tween = Linear(10, 1).OnUpdate([&] {
    ++updates;
    tween.OnUpdate([&] { updates += 100; });  // replacing its own callback while it runs is safe
    tween.Kill();
  });
  tween.OnComplete(countCompletion);
  Frames(3, 0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(value, 2.5f);  // the first 0.25 s frame
}

TEST_F(TweenTest, TweensStartedFromACallbackRunFromTheNextFrame) {
  auto& tweens = TweenSystem::Instance();
  float chained = 0;
  Tween next;
  Linear(1, 0.5f).OnComplete([&] {
    next = tweens.To([&] { return chained; }, [&](float v) { chained = v; }, 1, 0.5f).SetEase(Ease::Linear)
               .OnComplete(countCompletion);
  });
  Frame(0.5f);
  EXPECT_TRUE(next.IsActive());
  // If the new tween also took the 0.25 s step that created it, it would already stand at 0.5.
  EXPECT_EQ(chained, 0);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(chained, 0.5f);
  Frame(0.25f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ManyTweensBuiltAndKilledFromCallbacksStayConsistent) {
  // Each completion kills the tweens of another key and starts two more, so the storage grows
  // and slots are recycled while updates walk it. The books must agree all along.
  auto& tweens = TweenSystem::Instance();
  constexpr int kKeys = 16;
  // Both vectors get their full size here and never grow, because tweens keep pointers to their
  // elements.
  std::vector<int> keys(kKeys);
  std::vector<float> values(kKeys, 0);
  int started = 0;
  std::function<void(int)> start = [&](int i) {
    ++started;
    float* v = &values[i % kKeys];
    // Durations cycle through 0.1, 0.2 and 0.3 s, so tweens of different ages share the storage.
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.1f * float(1 + i % 3))
        .SetTarget(&keys[i % kKeys])
        .OnComplete([&, i] {
          // For i = 0 this kills key 3. A completion never hits its own key: 7i + 3 and i differ
          // by 6i + 3, which is odd and so no multiple of 16.
          tweens.KillTarget(&keys[(i * 7 + 3) % kKeys]);
          if (started < 3000) {
            start(i + 1);
            start(i + 5);
          }
        });
  };
  for (int i = 0; i < kKeys; ++i) start(i);
  for (int frame = 0; frame < 300 && tweens.ActiveCount() > 0; ++frame) {
    Frame(0.1f);
    size_t byTarget = 0;
    // Every tween here has exactly one target out of keys, so the counts per key must add up to
    // the total.
    for (const int& key : keys) byTarget += tweens.CountTarget(&key);
    ASSERT_EQ(byTarget, tweens.ActiveCount()) << "frame " << frame;
  }
  // Guards against the kills ending the chain early, which would leave little tested beyond the 16
  // starting tweens.
  EXPECT_GT(started, 100);
}

// Both tweens are due in the same update. The first clears the system while its own callback is
// running, and the second must then not complete.
TEST_F(TweenTest, ClearFromACallbackEndsEverythingSafely) {
  auto& tweens = TweenSystem::Instance();
  float other = 0;
  Linear(1, 0.5f).OnComplete([&] { tweens.Clear(); });
  Tween later = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f).OnComplete(countCompletion);
  Frame(0.5f);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
  Tween old = Linear(1, 0.1f);
  Frame(0.1f);  // ended; its slot is free again
  ASSERT_FALSE(old.IsActive());
  Tween fresh = Linear(5, 1);
  old.Kill();
  old.Pause();
  // Setters on a dead handle can still be chained. Had they reached the new tween, its delay of 10
  // s would keep value from being 5 after one second.
  old.SetDelay(10).OnComplete(countCompletion);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(old.Elapsed(), 0);
  Frame(1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(completions, 0);

  Tween none;  // a default handle names nothing
  none.Kill(true);
  EXPECT_FALSE(none);
}

TEST_F(TweenTest, ClearDropsEverythingAndOldHandlesStayDead) {
  Tween tween = Linear(1, 1).OnComplete(countCompletion);
  TweenSystem::Instance().Clear();
  Tween fresh = Linear(2, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Frame(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(value, 2);
}

TEST_F(TweenTest, MissingSetterIsLoggedAndTheTweenStillKeepsTime) {
  // Must exist before the tween is built, since the message is expected before any frame has run.
  eng::LogCapture log;
  TweenSystem::Instance().FromTo(std::function<void(float)>{}, 0, 1, 0.5f).OnComplete(countCompletion);
  EXPECT_TRUE(log.ContainsFragment("without a setter"));
  Frame(0.5f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsRefused) {
  eng::LogCapture log;
  Linear(1, 1).OnUpdate([] { TweenSystem::Instance().Update(); });
  Frame(0.5f);
  // Two steps of 0.25 s and nothing more: a nested update that ran would have moved the tween
  // further.
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(log.ContainsFragment("inside a tween callback"));
}

}  // namespace
