#include "UIFixture.h"
#include "engine/present/Input.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UILayout.h"
#include "engine/present/ui/UIScrollView.h"

namespace eng::test {
namespace {

class WorldTaps : public Component, public TapHandler {
 public:
  void OnTap(const TapEvent&) override { ++taps; }
  int taps = 0;
};

struct ButtonLog {
  int presses = 0, releases = 0, clicks = 0;
  void Watch(UIButtonBase& button) {
    button.onPress.Add([this] { ++presses; });
    button.onRelease.Add([this] { ++releases; });
    button.onClick.Add([this] { ++clicks; });
  }
};

// The screen centre is (270, 480): the world origin and the canvas centre.
constexpr Vec2 kCentre{270, 480};

class UITaps : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    Object& tube = GetWorld().CreateObject("tube");
    tube.AddComponent<BoxCollider2D>(Vec2{4, 4});  // 192 pixels square round the centre
    world = &tube.AddComponent<WorldTaps>();
  }
  // A 200 x 200 unit (100 pixel) button with an image as its raycast target.
  UIButtonBase& AddButton(const std::string& name, Vec2 position, Object* parent = nullptr, ButtonLog* log = nullptr) {
    UIImage& image = AddImage(name, position, {200, 200}, Color::White(), parent);
    auto& button = image.GetObject().AddComponent<UIButtonBase>();
    if (log) log->Watch(button);
    return button;
  }
  static void Tap(Vec2 screen) {
    Input::InjectTap(screen);
    FrameRunner::Run(1);
  }
  WorldTaps* world = nullptr;
};

TEST_F(UITaps, ATapOnOverlappingUIAndWorldReachesOnlyTheUI) {
  ButtonLog log;
  UIButtonBase& button = AddButton("button", {0, 0}, nullptr, &log);
  Tap(kCentre);
  EXPECT_EQ(log.clicks, 1);
  EXPECT_EQ(world->taps, 0);

  Tap(kCentre + Vec2{0, 80});  // on the tube, beside the button
  EXPECT_EQ(world->taps, 1);
  EXPECT_EQ(log.clicks, 1);

  // An element that is not a raycast target lets the tap through.
  button.GetObject().GetComponent<UIImage>()->SetRaycastTarget(false);
  Tap(kCentre);
  EXPECT_EQ(world->taps, 2);
  EXPECT_EQ(log.clicks, 1);

  // A world tap injected by world position takes the same road.
  button.GetObject().GetComponent<UIImage>()->SetRaycastTarget(true);
  Input::InjectTapWorld({0, 0});
  FrameRunner::Run(1);
  EXPECT_EQ(world->taps, 2);
  EXPECT_EQ(log.clicks, 2);
}

TEST_F(UITaps, AButtonClicksOnlyWhenReleasedOverItAfterAPressOnIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<PointerKind, Vec2>> events;
    ButtonLog expected;
  };
  const Vec2 inside = kCentre + Vec2{20, 20}, outside = kCentre + Vec2{0, 200};
  const Case cases[] = {
      {"press and release inside", {{PointerKind::Down, kCentre}, {PointerKind::Up, inside}}, {1, 1, 1}},
      {"released outside", {{PointerKind::Down, kCentre}, {PointerKind::Move, outside}, {PointerKind::Up, outside}},
       {1, 1, 0}},
      {"out and back in", {{PointerKind::Down, kCentre}, {PointerKind::Move, outside}, {PointerKind::Move, inside},
                           {PointerKind::Up, inside}}, {1, 1, 1}},
      {"pressed elsewhere", {{PointerKind::Down, outside}, {PointerKind::Move, inside}, {PointerKind::Up, inside}},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(540, 960);
    ButtonLog log;
    UIButtonBase& button = AddButton("button", {0, 0}, nullptr, &log);
    for (const auto& [kind, at] : c.events) {
      Input::QueuePointer(kind, at);
      FrameRunner::Run(1);
      if (kind == PointerKind::Down && c.expected.presses) {
        EXPECT_TRUE(button.IsPressed());
        EXPECT_EQ(log.releases, 0);
      }
    }
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(log.presses, c.expected.presses);
    EXPECT_EQ(log.releases, c.expected.releases);
    EXPECT_EQ(log.clicks, c.expected.clicks);
  }
}

TEST_F(UITaps, ButtonsThatAreNotInteractableStillCatchTapsButDoNothing) {
  ButtonLog log;
  UIButtonBase& button = AddButton("button", {0, 0}, nullptr, &log);
  button.SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(log.presses + log.clicks, 0);
  EXPECT_EQ(world->taps, 0);

  // Switched off while held: the press ends without a click.
  button.SetInteractable(true);
  Input::QueuePointer(PointerKind::Down, kCentre);
  FrameRunner::Run(1);
  button.SetInteractable(false);
  Input::QueuePointer(PointerKind::Up, kCentre);
  FrameRunner::Run(1);
  EXPECT_EQ(log.presses, 1);
  EXPECT_EQ(log.releases, 1);
  EXPECT_EQ(log.clicks, 0);
}

TEST_F(UITaps, AGroupThatIsNotInteractableOrDoesNotBlockLetsTapsThrough) {
  ButtonLog below, inPanel;
  AddButton("menu button", {0, 0}, nullptr, &below);
  Object& panel = AddRect("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).GetObject();
  auto& group = panel.AddComponent<CanvasGroup>();
  AddButton("panel button", {0, 0}, &panel, &inPanel);
  AddButton("panel corner", {0, 300}, &panel);  // over the tube only

  Tap(kCentre);
  EXPECT_EQ(inPanel.clicks, 1);  // the topmost target
  EXPECT_EQ(below.clicks, 0);

  group.SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(inPanel.clicks, 1);
  EXPECT_EQ(below.clicks, 1);  // the UI underneath gets it
  Tap(kCentre + Vec2{0, -75});
  EXPECT_EQ(world->taps, 1);  // and where there is none, the world

  group.SetInteractable(true);
  group.SetBlocksTaps(false);
  Tap(kCentre + Vec2{0, -75});
  EXPECT_EQ(world->taps, 2);
  Tap(kCentre);
  EXPECT_EQ(below.clicks, 2);
  EXPECT_EQ(inPanel.clicks, 1);
}

TEST_F(UITaps, TheHighestCanvasAndTheLastSiblingWin) {
  ButtonLog first, second, overlay;
  AddButton("first", {0, 0}, nullptr, &first);
  AddButton("second", {50, 0}, nullptr, &second);
  Tap(kCentre);
  EXPECT_EQ(second.clicks, 1);
  EXPECT_EQ(first.clicks, 0);

  Object& top = GetWorld().CreateObject("pop-up canvas");
  auto& popup = top.AddComponent<Canvas>();
  AddButton("overlay", {0, 0}, &top, &overlay);
  popup.SetSortOrder(-5);  // below the main canvas
  Tap(kCentre);
  EXPECT_EQ(second.clicks, 2);
  popup.SetSortOrder(5);
  Tap(kCentre);
  EXPECT_EQ(overlay.clicks, 1);
  EXPECT_EQ(second.clicks, 2);
}

TEST_F(UITaps, MaskedAwayPartsOfElementsMissTaps) {
  // The mask covers pixels 330..430 down the screen, the button 380..480: its lower half is cut.
  UIRect& viewport = AddRect("viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {200, 200});
  viewport.GetObject().AddComponent<UIRectMask>();
  ButtonLog log;
  AddButton("half hidden", {0, -100}, &viewport.GetObject(), &log);
  Tap(kCentre + Vec2{0, -80});  // inside the mask
  EXPECT_EQ(log.clicks, 1);
  Tap(kCentre + Vec2{0, -30});  // on the button, but clipped away: the tube below gets it
  EXPECT_EQ(log.clicks, 1);
  EXPECT_EQ(world->taps, 1);
}

class Scrolling : public UITaps {
 protected:
  void SetUp() override {
    UITaps::SetUp();
    UIRect& view = AddRect("shop list", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    AddImageTo(view.GetObject());
    scroll = &view.GetObject().AddComponent<UIScrollView>();
    UIRect& content = AddRect("content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 0}, &view.GetObject());
    auto& list = content.GetObject().AddComponent<UIVerticalLayout>();
    list.fitHeightToContent = true;
    for (int i = 0; i < 20; ++i) {
      UIRect& row = AddRect("row", {}, {}, {}, {400, 100}, &content.GetObject());
      AddImageTo(row.GetObject());
      row.GetObject().AddComponent<UIButtonBase>().onClick.Add([this, i] { clicked.push_back(i); });
    }
    scroll->SetContent(&content);
    canvas->UpdateLayout();
  }
  static void AddImageTo(Object& o) { o.AddComponent<UIImage>().SetColor({0.2f, 0.2f, 0.2f}); }
  // A finger drag over `frames` frames, one move per frame, then the release.
  static void Drag(Vec2 from, Vec2 to, int frames) {
    Input::QueuePointer(PointerKind::Down, from);
    FrameRunner::Run(1);
    for (int i = 1; i <= frames; ++i) {
      Input::QueuePointer(PointerKind::Move, Lerp(from, to, float(i) / float(frames)));
      FrameRunner::Run(1);
    }
    Input::QueuePointer(PointerKind::Up, to);
    FrameRunner::Run(1);
  }
  UIScrollView* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(Scrolling, DraggingMovesTheListWithoutClickingAndATapClicksARow) {
  EXPECT_NEAR(scroll->VerticalPosition(), 1, 1e-5f);  // the top of the list
  scroll->inertia = false;
  Drag(kCentre, kCentre + Vec2{0, -100}, 10);  // up 100 pixels = 200 units
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(scroll->VerticalPosition(), 1 - 200.0f / 1600.0f, 1e-4f);
  EXPECT_EQ(world->taps, 0);

  // The row at the centre is now row 4 (rows 0-1 above the view's top, the view's centre
  // 200 units further down).
  Tap(kCentre);
  EXPECT_EQ(clicked, std::vector<int>{4});

  // The content never leaves its range.
  Drag(kCentre, kCentre + Vec2{0, 400}, 5);
  EXPECT_NEAR(scroll->VerticalPosition(), 1, 1e-5f);
  scroll->SetVerticalPosition(0);
  canvas->UpdateLayout();
  EXPECT_NEAR(scroll->VerticalPosition(), 0, 1e-5f);
  Tap(kCentre + Vec2{0, 90});  // the last row sits at the view's bottom
  EXPECT_EQ(clicked.back(), 19);
}

TEST_F(Scrolling, InertiaGlidesOnAfterTheReleaseAndStops) {
  Drag(kCentre, kCentre + Vec2{0, -60}, 6);
  const float atRelease = scroll->VerticalPosition();
  EXPECT_GT(scroll->Velocity().y, 100);
  FrameRunner::Run(10);
  const float gliding = scroll->VerticalPosition();
  EXPECT_LT(gliding, atRelease);
  FrameRunner::RunSeconds(5);
  EXPECT_EQ(scroll->Velocity().y, 0);
  EXPECT_LT(scroll->VerticalPosition(), gliding);
  EXPECT_GE(scroll->VerticalPosition(), 0);
  const float rest = scroll->VerticalPosition();
  FrameRunner::Run(3);
  EXPECT_EQ(scroll->VerticalPosition(), rest);
}

}  // namespace
}  // namespace eng::test
