// Tween animations, tween groups (a panel's show and hide) and replay on activation.
#include <cmath>
#include <functional>

#include "ToolkitFixture.h"
#include "engine/core/Time.h"
#include "engine/present/ui/CanvasGroup.h"
#include "tests/support/Near.h"
#include "ui/toolkit/PlayTweenOnEnable.h"
#include "ui/toolkit/PushEventOnEnable.h"
#include "ui/toolkit/TweenAnimation.h"
#include "ui/toolkit/UITweenManager2.h"

namespace toolkit_test {
namespace {

using eng::TweenKind;
using eng::TweenRecord;
using eng::TweenValue;
using lib::tarn::UI::Tween::PlayTweenOnEnable;
using lib::tarn::UI::Tween::TweenAnimation;
using lib::tarn::UI::Tween::UITweenManager2;

// Grows x and y from 0 to 1 and keeps z at 1. The tween ends at delay + duration, the sum by which
// the group tests compare lengths.
TweenRecord ScaleRecord(const std::string& id, float delay, float duration) {
  TweenRecord record;
  record.id = id;
  record.kind = TweenKind::Scale;
  record.from = TweenValue::Of(eng::Vec3{0, 0, 1});
  record.to = TweenValue::Of(eng::Vec3{1, 1, 1});
  record.delay = delay;
  record.duration = duration;
  return record;
}

class TweenGroupTest : public ToolkitFixture {
 protected:
  // A panel with animations on children: what a "show" group must and must not pick up.
  void SetUp() override {
    ToolkitFixture::SetUp();
    panel = &AddElement("Panel", {0, 0});
    title = &AddChild("Title", ScaleRecord("show", 0.1f, 0.3f));      // ends at 0.4
    frame = &AddChild("Frame", ScaleRecord("show", 0.0f, 0.5f));      // ends at 0.5: the longest
    AddChild("Badge", ScaleRecord("show", 0.2f, 0.3f));               // also ends at 0.5, later
    // At 2.0 it would outlast Frame, so matching the wrong id would change the longest tween as
    // well as the count.
    AddChild("Exit", ScaleRecord("hide", 0.0f, 2.0f));                // another id
    TweenRecord off = ScaleRecord("show", 0.0f, 3.0f);
    // Switched off in its record. Its 3.0 seconds would make it the longest if the group took it
    // in by mistake.
    off.active = false;
    AddChild("Off", off);
    // Zero length, so it has nothing to play and is expected to stay out of the group.
    AddChild("Instant", ScaleRecord("show", 0.0f, 0.0f));
    // Ends at 0.45, just before Frame, so it adds to the count without becoming the longest.
    eng::Object& hidden = AddChild("Hidden", ScaleRecord("show", 0.0f, 0.45f));
    hidden.SetActive(false);  // inactive ones count too
  }

  // Parents the child to `panel`, which must therefore be set before the first call.
  eng::Object& AddChild(const std::string& name, const TweenRecord& record) {
    eng::Object& child = AddElement(name, {0, 0}, panel);
    child.AddComponent<TweenAnimation>(record);
    return child;
  }

  eng::Object* panel = nullptr;
  eng::Object* title = nullptr;
  eng::Object* frame = nullptr;
};

TEST_F(TweenGroupTest, CollectsActiveTweensOfItsIdThatLastAndPicksTheFirstLongest) {
  // Building the group changes the tweens it collects: it takes away their own start and their
  // removal at the end, and puts them on real time, as the loop below checks.
  UITweenManager2 show(*panel, "show");
  ASSERT_EQ(show.tweens.size(), 4u);  // Title, Frame, Badge, Hidden
  // Frame (0.0 + 0.5) and Badge (0.2 + 0.3) tie at 0.5; the one found first wins.
  EXPECT_EQ(show.longestTween.Get(), frame->GetComponent<TweenAnimation>());
  for (auto& ref : show.tweens) {
    EXPECT_FALSE(ref->autoPlay);
    EXPECT_FALSE(ref->autoKill);
    EXPECT_TRUE(ref->unscaledTime);
  }
}

TEST_F(TweenGroupTest, CompletesOnceWithItsLongestTweenOnRealTime) {
  // A listener bound in the scene on the longest tween is replaced by the group's.
  int sceneListener = 0;
  frame->GetComponent<TweenAnimation>()->onComplete.Add([&] { ++sceneListener; });
  UITweenManager2 show(*panel, "show");
  // The scale is still 1, not the tween's start of 0, which shows that no tween began on its own.
  eng::FrameRunner::Run(2);  // started: nothing plays by itself
  EXPECT_EQ(title->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));

  eng::Time::SetTimeScale(0);  // a paused game still animates its panels
  int done = 0;
  show.Play([&] { ++done; });
  EXPECT_EQ(title->GetTransform().LocalScale(), (eng::Vec3{0, 0, 1}));  // rewound at once
  // At 0.45 Title has ended (0.4) but Frame has not (0.5), so the group must not report its end
  // yet.
  eng::FrameRunner::RunSeconds(0.45f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(title->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
  // Now 0.55 in total, past the longest tween. The extra second after it shows that the callback
  // doesn't repeat.
  eng::FrameRunner::RunSeconds(0.1f);
  EXPECT_EQ(done, 1);
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(sceneListener, 0);

  // Ends at 1 + 10 = 11. If the first callback were still attached, the total would be 12.
  show.Play([&] { done += 10; });  // replays from the start, completes again
  EXPECT_EQ(frame->GetTransform().LocalScale(), (eng::Vec3{0, 0, 1}));
  eng::FrameRunner::RunSeconds(0.6f);
  EXPECT_EQ(done, 11);
}

TEST_F(TweenGroupTest, AnEmptyGroupCompletesAtOnce) {
  UITweenManager2 none(*panel, "nothing-here");
  EXPECT_TRUE(none.IsEmpty());
  int done = 0;
  none.Play([&] { ++done; });
  // No frame has run: Play calls back before it returns, so code waiting for the end of an empty
  // group is not left hanging.
  EXPECT_EQ(done, 1);
}

TEST_F(TweenGroupTest, StopAllTweenPausesTheGroup) {
  UITweenManager2 show(*panel, "show");
  int done = 0;
  show.Play([&] { ++done; });
  // Halfway through Frame's 0.5 seconds, so the scale held below is a value in mid-flight.
  eng::FrameRunner::RunSeconds(0.25f);
  show.StopAllTween();
  const eng::Vec3 held = frame->GetTransform().LocalScale();
  eng::FrameRunner::RunSeconds(1.0f);
  // Stopping is not completing: the callback stays uncalled even long after the group would have
  // ended.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(frame->GetTransform().LocalScale(), held);
}

TEST_F(TweenGroupTest, ALongestTweenDestroyedBeforePlayHandsTheEndToTheNext) {
  UITweenManager2 show(*panel, "show");
  // Destroyed after the group has collected it and before Play, so the group holds a reference to
  // something that no longer exists.
  eng::GetWorld().Destroy(*frame);
  eng::FrameRunner::Run(1);
  int done = 0;
  show.Play([&] { ++done; });
  // Badge also ends at 0.5, so 0.6 seconds is enough for the end to come from a remaining tween.
  eng::FrameRunner::RunSeconds(0.6f);
  EXPECT_EQ(done, 1);
  // The dead entry has been dropped: four collected, three left after Play.
  EXPECT_EQ(show.tweens.size(), 3u);
}

TEST_F(TweenGroupTest, TheGroupMayRestartItselfFromItsCompletion) {
  UITweenManager2 show(*panel, "show");
  int rounds = 0;
  // A named std::function, so the lambda can pass itself on. It calls Play from inside the
  // completion, so the group must cope with being given a new callback while the old one is
  // running.
  std::function<void()> again = [&] {
    if (++rounds < 3) show.Play(again);
  };
  show.Play(again);
  // Three rounds of 0.5 take about 1.5 seconds, which leaves time for a wrong fourth round to
  // show.
  eng::FrameRunner::RunSeconds(2.0f);
  EXPECT_EQ(rounds, 3);
}

// ---- what each kind animates ----------------------------------------------------------------

using TweenAnimationTest = ToolkitFixture;

constexpr float kTight = 1e-5f;

TEST_F(TweenAnimationTest, EachKindReachesItsEndOnAUIElement) {
  eng::Object& element = AddElement("Element", {0, 0});
  // The Fade case is checked against this group's alpha, not the image's, so Fade and Color don't
  // disturb each other.
  auto& group = element.AddComponent<eng::CanvasGroup>();
  auto* image = element.GetComponent<eng::UIImage>();
  image->SetType(eng::ImageType::Filled);
  auto* rect = element.GetComponent<eng::UIRect>();

  struct Case {
    TweenKind kind;
    TweenValue to;
    // A function and not a value, because it has to read the element after the tween has run.
    std::function<::testing::AssertionResult()> reached;
  };
  // The cases run in turn on one element, and each checks a different property, so what an earlier
  // case leaves behind does no harm.
  const Case cases[] = {
      {TweenKind::LocalMove, TweenValue::Of(eng::Vec3{30, -40, 0}),
       [&] { return test::Near(eng::Vec3(rect->AnchoredPosition()), {30, -40, 0}, kTight); }},
      {TweenKind::Scale, TweenValue::Of(eng::Vec3{2, 3, 1}),
       [&] { return test::Near(element.GetTransform().LocalScale(), {2, 3, 1}, kTight); }},
      {TweenKind::Rotate, TweenValue::Of(45.0f), [&] {
         return test::Near(element.GetTransform().LocalRotation(), 45.0f, kTight);
       }},
      {TweenKind::Color, TweenValue::Of(eng::Color{1, 0, 0, 1}), [&] {
         return test::Near(image->GetColor(), {1, 0, 0, 1}, kTight);
       }},
      {TweenKind::Fade, TweenValue::Of(0.25f), [&] { return test::Near(group.Alpha(), 0.25f, kTight); }},
      {TweenKind::Fill, TweenValue::Of(0.3f), [&] { return test::Near(image->FillAmount(), 0.3f, kTight); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::TweenKindName(c.kind)));
    TweenRecord record;
    record.kind = c.kind;
    record.to = c.to;
    record.duration = 0.2f;
    int completions = 0;
    // Nothing calls Play: the tween starts by itself when frames run, so the listener has to be
    // added before them.
    auto& animation = element.AddComponent<TweenAnimation>(record);
    animation.onComplete.Add([&] { ++completions; });
    eng::FrameRunner::RunSeconds(0.3f);
    EXPECT_TRUE(c.reached());
    EXPECT_EQ(completions, 1);
    // Removes only the animation component; the element stays for the next case.
    eng::GetWorld().Destroy(animation);
  }
}

TEST_F(TweenAnimationTest, MoveFollowsAWorldPointAndTargetsAChildByPath) {
  eng::Object& root = eng::GetWorld().CreateObject("Root");
  eng::Object& arm = eng::GetWorld().CreateObject("Arm", &root);
  eng::Object& hand = eng::GetWorld().CreateObject("Hand", &arm);
  TweenRecord record;
  record.kind = TweenKind::Move;
  // A path from the owner down through its children, so the tween on Root moves Hand.
  record.target = "Arm/Hand";
  record.to = TweenValue::Of(eng::Vec3{3, 4, 0});
  record.duration = 0.1f;
  root.AddComponent<TweenAnimation>(record);
  eng::FrameRunner::RunSeconds(0.2f);
  EXPECT_EQ(hand.GetTransform().Position(), (eng::Vec3{3, 4, 0}));
}

// Covers two failures: a path that leads to no child, and a Fill on an object without an image.
// Each logs one warning and still completes, so whatever waits for the end carries on.
TEST_F(TweenAnimationTest, ATargetItCannotMoveIsLoggedAndStillCompletes) {
  eng::Object& owner = eng::GetWorld().CreateObject("Owner");
  TweenRecord missing;
  missing.kind = TweenKind::Scale;
  missing.target = "Nowhere";
  missing.to = TweenValue::Of(eng::Vec3{2, 2, 1});
  missing.duration = 0.1f;
  TweenRecord noImage = missing;
  // Without a path the tween works on its owner, which here is a bare object with no UIImage.
  noImage.target.clear();
  noImage.kind = TweenKind::Fill;
  noImage.to = TweenValue::Of(1.0f);
  int completions = 0;
  for (const auto& record : {missing, noImage})
    owner.AddComponent<TweenAnimation>(record).onComplete.Add([&] { ++completions; });
  eng::FrameRunner::RunSeconds(0.2f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 2u);
  // Still at its original scale: a target that isn't found must not fall back to the owner.
  EXPECT_EQ(owner.GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(TweenAnimationTest, PlayTweenOnEnableReplaysItsTweensOnEachActivation) {
  eng::Object& badge = AddElement("Badge", {0, 0});
  // Built inactive so that the first pass of the loop below is a real activation.
  badge.SetActive(false);
  badge.AddComponent<PlayTweenOnEnable>().tweenId = "pop";
  eng::Object& icon = AddElement("Icon", {0, 0}, &badge);
  TweenRecord pop = ScaleRecord("pop", 0, 0.2f);
  // If the start were read again on the second activation it would be the 1 left by the first, the
  // tween would run from 1 to 1, and the midway check (below 1) would fail.
  pop.from.reset();  // from wherever it is: the start is read on the first run only
  icon.GetTransform().SetLocalScale({0, 0, 1});
  icon.AddComponent<TweenAnimation>(pop);
  eng::Object& glow = AddElement("Glow", {0, 0}, &badge);
  auto& idle = glow.AddComponent<TweenAnimation>(ScaleRecord("idle", 0, 0.2f));
  // With its own start off and an id other than "pop", only a replay that ignores ids could set it
  // going.
  idle.autoPlay = false;

  for (int activation = 0; activation < 3; ++activation) {
    SCOPED_TRACE(activation);
    badge.SetActive(true);
    eng::FrameRunner::RunSeconds(0.1f);
    const float midway = icon.GetTransform().LocalScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    eng::FrameRunner::RunSeconds(0.2f);
    EXPECT_EQ(icon.GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    // Without this the next SetActive(true) would change nothing and trigger no replay.
    badge.SetActive(false);
  }
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_EQ(glow.GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));  // never ran
}

TEST_F(TweenAnimationTest, PushEventOnEnableCallsOnEachActivation) {
  eng::Object& object = eng::GetWorld().CreateObject("Pusher");
  object.SetActive(false);
  int calls = 0;
  // Set while the object is inactive, so only the two activations below count. They are counted
  // with no frame run, so the call comes from within SetActive.
  object.AddComponent<lib::tarn::UI::BaseUI::PushEventOnEnable>().onEnable = [&] { ++calls; };
  object.SetActive(true);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace toolkit_test
