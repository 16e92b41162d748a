// Click throttle, delayed calls and the button behaviours, driven by taps on the canvas.
#include "ToolkitFixture.h"
#include "engine/core/Time.h"
#include "engine/present/Input.h"
#include "tests/support/Near.h"
#include "ui/toolkit/Tools.h"
#include "ui/toolkit/UIButton.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace toolkit_test {
namespace {

using lib::tarn::Tools;
using lib::tarn::UI::Button::UIButton;
using lib::tarn::UI::Button::UIButtonColorTint;
using lib::tarn::UI::Button::UIButtonScale2;
using lib::tarn::UI::Button::UIButtonToggle;

using ThrottleTest = ToolkitFixture;

// A component without behaviour, so that CanClick can be tested with distinct owners and no real
// button or input.
class Plain : public eng::Component {};

TEST_F(ThrottleTest, RefusesASecondClickWithinTheDelayPerButton) {
  auto& play = eng::GetWorld().CreateObject("BtnPlay").AddComponent<Plain>();
  auto& shop = eng::GetWorld().CreateObject("BtnShop").AddComponent<Plain>();

  EXPECT_TRUE(Tools::CanClick(play, 0.2f));
  eng::FrameRunner::RunSeconds(0.1f);
  EXPECT_FALSE(Tools::CanClick(play, 0.2f));
  EXPECT_EQ(log.Count("Click chậm thôi: BtnPlay"), 1u);
  EXPECT_TRUE(Tools::CanClick(shop, 0.2f));  // another button has its own window
  EXPECT_FALSE(log.ContainsFragment("BtnShop"));

  // The window counts from the last accepted click. If the refused one at 0.1 s had restarted it,
  // this click at 0.2 s would be refused too. It also shows that a click exactly at the end of the
  // window passes.
  eng::FrameRunner::RunSeconds(0.1f);  // 0.2 s after the first click
  EXPECT_TRUE(Tools::CanClick(play, 0.2f));
  EXPECT_EQ(log.Count("Click chậm thôi: BtnPlay"), 1u);
}

TEST_F(ThrottleTest, AButtonDestroyedWhileThrottledLeavesNothingBehind) {
  eng::Object& object = eng::GetWorld().CreateObject("Gone");
  // The 5 s window is much longer than the single frame run below, so an entry left behind by the
  // destroyed button would still be active when the new one is clicked.
  EXPECT_TRUE(Tools::CanClick(object.AddComponent<Plain>(), 5.0f));
  eng::GetWorld().Destroy(object);
  eng::FrameRunner::Run(1);
  // A new button (perhaps at the same address) starts unthrottled.
  auto& fresh = eng::GetWorld().CreateObject("Fresh").AddComponent<Plain>();
  EXPECT_TRUE(Tools::CanClick(fresh, 5.0f));
}

TEST_F(ThrottleTest, DelayedCallsWaitWholeMillisecondsOfRealTimeAndRunInTheFrameLoop) {
  struct Case {
    float seconds;
    int64_t milliseconds;
  };
  // The fraction is cut off, so 99.9 ms gives 99, yet float error must not cost a millisecond:
  // 0.7f is slightly below 0.7 and still has to give 700. Negative delays become 0.
  for (const Case& c : {Case{0.2f, 200}, Case{0.7f, 700}, Case{0.0999f, 99}, Case{0, 0}, Case{-1, 0}})
    EXPECT_EQ(Tools::ToWholeMilliseconds(c.seconds), c.milliseconds) << c.seconds;

  // With the time scale at 0 scaled time stands still, so a timer that used it would never fire.
  eng::Time::SetTimeScale(0);  // a timer keeps real time
  int calls = 0;
  const double start = eng::Time::UnscaledTime();
  Tools::DelayCallBack(0.1f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);  // never at once
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return calls > 0; }, 60));
  // Callbacks run in the frame loop, so one may come up to a frame late. The next check allows
  // only rounding error on the early side.
  EXPECT_NEAR(eng::Time::UnscaledTime() - start, 0.1, 1.0 / 60);
  EXPECT_GE(eng::Time::UnscaledTime() - start, 0.1 - 1e-6);
  // Further frames show that the callback runs once and does not repeat.
  eng::FrameRunner::Run(20);
  EXPECT_EQ(calls, 1);

  // Cancelled before it is due; the 0.2 s run passes its 0.05 s delay, and the count must not
  // move. The pending list must be empty as well, not just silent.
  const uint64_t cancelled = Tools::DelayCallBack(0.05f, [&] { ++calls; });
  Tools::CancelDelayCallBack(cancelled);
  eng::FrameRunner::RunSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tools::PendingDelayCallBacks(), 0u);
}

using UIButtonTest = ToolkitFixture;

TEST_F(UIButtonTest, TapsPassTheThrottleBeforeTheClickEvent) {
  // The buttons lie 600 units apart, so a tap on one cannot land on the other.
  eng::Object& playObject = AddElement("BtnPlay", {0, 300});
  eng::Object& shopObject = AddElement("BtnShop", {0, -300});
  int plays = 0, shops = 0;
  playObject.AddComponent<UIButton>().onClick.Add([&] { ++plays; });
  shopObject.AddComponent<UIButton>().onClick.Add([&] { ++shops; });

  Tap(playObject);
  Tap(shopObject);  // straight after: a different button
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(shops, 1);

  eng::FrameRunner::RunSeconds(0.05f);
  Tap(playObject);  // about 0.1 s after the first tap
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(log.Count("Click chậm thôi: BtnPlay"), 1u);

  // Moves past the throttle window, so the next tap counts again.
  eng::FrameRunner::RunSeconds(0.2f);
  Tap(playObject);
  EXPECT_EQ(plays, 2);
}

TEST_F(UIButtonTest, AWorldButtonTakesTheTapsOfItsCollider) {
  eng::Object& object = eng::GetWorld().CreateObject("WorldButton");
  // The 2 x 2 box reaches 1 unit each way from the origin, so the world tap at (0.5, 0.5) falls
  // inside it. No canvas element is involved.
  object.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
  int clicks = 0;
  object.AddComponent<UIButton>().onClick.Add([&] { ++clicks; });

  eng::Input::InjectTapWorld({0.5f, 0.5f});
  eng::FrameRunner::Run(1);
  EXPECT_EQ(clicks, 1);
}

// A switch kept outside the button, as the sound and vibration switches keep theirs.
class SwitchButton : public UIButtonToggle {
 public:
  // Must be set before the toggle is activated or tapped, because both methods dereference it.
  bool* value = nullptr;
  bool GetCurrentState() override { return *value; }
  void InverseState() override { *value = !*value; }
};

TEST_F(UIButtonTest, ToggleShowsItsStateWhenActivatedAndFlipsOnClick) {
  static bool soundOn = true;
  // A static keeps its value when the test is repeated in one process, so it is set again on each
  // run.
  soundOn = true;
  eng::Object& object = AddElement("BtnSound", {0, 0});
  // Kept inactive while the fields are filled in: activation reads the state and switches the two
  // groups, and needs the pointer and both groups by then.
  object.SetActive(false);
  eng::Object& on = eng::GetWorld().CreateObject("On", &object);
  eng::Object& off = eng::GetWorld().CreateObject("Off", &object);
  on.SetActive(false);  // the scene's look before the first refresh
  auto& toggle = object.AddComponent<SwitchButton>();
  toggle.value = &soundOn;
  toggle.activeGroup = &on;
  toggle.deactiveGroup = &off;
  int clicks = 0;
  toggle.onClick.Add([&] { ++clicks; });

  object.SetActive(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());

  // One accepted tap does three things: it raises onClick, flips the outside value through
  // InverseState and swaps the visible group.
  Tap(object);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(soundOn);
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf());
  EXPECT_EQ(log.Count("Click Toggle"), 1u);

  Tap(object);  // inside the throttle window: nothing flips
  EXPECT_FALSE(soundOn);
  EXPECT_EQ(log.Count("Click Toggle"), 1u);

  // Writing the value directly does not redraw the toggle. The groups still show "off" until the
  // activation below reads the state again.
  soundOn = true;  // changed elsewhere while hidden: shown again on activation
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
}

// The base class works by itself: its state starts as false and a tap flips it, with no outside
// value needed.
TEST_F(UIButtonTest, ToggleWithoutOverridesKeepsAStateOfItsOwn) {
  eng::Object& object = AddElement("BtnMode", {0, 0});
  auto& toggle = object.AddComponent<UIButtonToggle>();
  EXPECT_FALSE(toggle.GetCurrentState());
  Tap(object);
  EXPECT_TRUE(toggle.GetCurrentState());
}

TEST_F(UIButtonTest, ColorTintDarkensWhilePressedAndReturnsOnRelease) {
  eng::Object& object = AddElement("BtnTint", {0, 0});
  auto* image = object.GetComponent<eng::UIImage>();
  const eng::Color resting = image->GetColor();
  auto& tint = object.AddComponent<UIButtonColorTint>();
  eng::FrameRunner::Run(1);  // started
  // The pressed colour is derived from the image's own colour at start: each of red, green and
  // blue times 0.8, with alpha set to 1. A white image would give 0.8, 0.8, 0.8, 1.
  EXPECT_TRUE(test::Near(tint.pressedColor, {resting.r * 0.8f, resting.g * 0.8f, resting.b * 0.8f, 1}));

  Press(object);
  // At 0.1 s the 0.15 s tween is under way, so the colour must lie strictly between the two ends;
  // at 0.2 s it has arrived.
  eng::FrameRunner::RunSeconds(0.1f);
  EXPECT_LT(image->GetColor().r, resting.r);
  EXPECT_GT(image->GetColor().r, tint.pressedColor.r);  // still on its way (0.15 s)
  eng::FrameRunner::RunSeconds(0.1f);
  EXPECT_TRUE(test::Near(image->GetColor(), tint.pressedColor));

  Release(object);
  eng::FrameRunner::RunSeconds(0.2f);
  EXPECT_TRUE(test::Near(image->GetColor(), resting));
}

TEST_F(UIButtonTest, Scale2ShrinksWhilePressedAndReturnsToItsRestingScale) {
  eng::Object& object = AddElement("BtnScale", {0, 0});
  // Set before the component starts, so that 1.2 is taken as the resting scale and not the default
  // 1.
  object.GetTransform().SetLocalScale({1.2f, 1.2f, 1});
  auto& scale = object.AddComponent<UIButtonScale2>();
  eng::FrameRunner::Run(1);
  EXPECT_FLOAT_EQ(scale.restingScale.x, 1.2f);

  Press(object);
  eng::FrameRunner::RunSeconds(0.15f);
  // The pressed scale is an absolute 0.8 on x and y, not 0.8 of the resting 1.2, which would be
  // 0.96. Depth stays at 1.
  EXPECT_EQ(object.GetTransform().LocalScale(), (eng::Vec3{0.8f, 0.8f, 1}));

  Release(object);
  eng::FrameRunner::RunSeconds(0.15f);
  EXPECT_EQ(object.GetTransform().LocalScale(), (eng::Vec3{1.2f, 1.2f, 1}));
}

}  // namespace
}  // namespace toolkit_test
