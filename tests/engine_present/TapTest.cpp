#include <SDL.h>

#include "PresentFixture.h"
#include "engine/present/Input.h"

namespace eng::test {
namespace {

class Taps : public PresentFixture {
 protected:
  BoxCollider2D& AddBox(const std::string& name, Vec3 position, Vec2 size, Vec2 offset, std::vector<std::string>& log) {
    Object& o = GetWorld().CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider2D>(size, offset);
    box.onTap = [&log, name](const TapEvent&) { log.push_back(name); };
    return box;
  }
};

struct Recorder : Component, TapHandler {
  std::vector<Vec3>* seen = nullptr;
  void OnTap(const TapEvent& tap) override { seen->push_back(tap.world); }
};

TEST_F(Taps, TapMissesOutsideTheBoxAndHitsItAfterTheObjectMoved) {
  std::vector<std::string> log;
  // A tube-like tap box: 2 x 4 raised by half its height, so it covers y 0..4 above the origin.
  BoxCollider2D& box = AddBox("tube", {0, 0}, {2, 4}, {0, 2}, log);
  Input::InjectTapWorld({0, -0.5f});  // just below the tube's bottom
  Input::InjectTapWorld({1.2f, 2});   // just right of it
  FrameRunner::Run(1);
  EXPECT_TRUE(log.empty());

  box.GetObject().GetTransform().SetPosition({5, -3});
  Input::InjectTapWorld({0, 2});  // where it was: nothing there now
  FrameRunner::Run(1);
  EXPECT_TRUE(log.empty());
  // A screen tap: world (5.5, -0.5) is pixel (50 + 55, 100 + 5) at 10 pixels per unit.
  Input::InjectTap({105, 105});
  FrameRunner::Run(1);
  EXPECT_EQ(log, std::vector<std::string>{"tube"});
}

TEST_F(Taps, TapWaitsForTheNextFramesInputPoint) {
  std::vector<std::string> log;
  AddBox("box", {0, 0}, {1, 1}, {}, log);
  Input::InjectTapWorld({0, 0});
  EXPECT_TRUE(log.empty());
  FrameRunner::Run(1);
  EXPECT_EQ(log.size(), 1u);
  FrameRunner::Run(1);
  EXPECT_EQ(log.size(), 1u);  // delivered once
}

TEST_F(Taps, OnlyTheTopmostColliderReceivesTheTap) {
  std::vector<std::string> log;
  BoxCollider2D& back = AddBox("back", {0, 0}, {4, 4}, {}, log);
  back.GetObject().AddComponent<SpriteRenderer>(Solid({1, 0, 0})).SetDrawOrder(5);
  BoxCollider2D& front = AddBox("front", {0, 0}, {2, 2}, {}, log);
  front.GetObject().AddComponent<SpriteRenderer>(Solid({0, 1, 0})).SetDrawOrder(9);
  AddBox("later-without-sprite", {0, 0}, {2, 2}, {}, log);  // priority 0: below both

  Input::InjectTapWorld({0, 0});
  FrameRunner::Run(1);
  EXPECT_EQ(log, std::vector<std::string>{"front"});

  // On equal priority the collider created last wins.
  log.clear();
  front.SetTapPriority(5);
  Input::InjectTapWorld({0, 0});
  FrameRunner::Run(1);
  EXPECT_EQ(log, std::vector<std::string>{"front"});
  back.SetTapPriority(5);
  front.GetObject().SetActive(false);
  Input::InjectTapWorld({0, 0});
  FrameRunner::Run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"front", "back"}));
}

TEST_F(Taps, ClaimedTapsNeverReachTheWorld) {
  std::vector<std::string> log;
  AddBox("box", {0, 0}, {2, 2}, {}, log);
  std::vector<Vec2> claimed;
  // A UI panel over the top half of the screen.
  const int id = Input::AddTapClaimer([&](Vec2 screen) {
    if (screen.y >= 100) return false;
    claimed.push_back(screen);
    return true;
  });
  Input::InjectTap({50, 95});   // world (0, 0.5): under the panel
  Input::InjectTap({50, 105});  // world (0, -0.5): free
  FrameRunner::Run(1);
  Input::RemoveTapClaimer(id);
  EXPECT_EQ(claimed, std::vector<Vec2>{Vec2(50, 95)});
  EXPECT_EQ(log, std::vector<std::string>{"box"});
}

TEST_F(Taps, TapHandlersOnTheObjectReceiveTheWorldPoint) {
  std::vector<std::string> log;
  BoxCollider2D& box = AddBox("box", {0, 0}, {2, 2}, {}, log);
  std::vector<Vec3> seen;
  box.GetObject().AddComponent<Recorder>().seen = &seen;
  // Stretched to 2 x 6 and turned a quarter: in the world it covers 6 across and 2 up.
  box.GetObject().GetTransform().SetLocalScale({1, 3, 1});
  box.GetObject().GetTransform().SetRotation(90);
  Input::InjectTapWorld({2.5f, 0});  // inside the turned box
  Input::InjectTapWorld({0, 2.5f});  // inside the unturned one only
  FrameRunner::Run(1);
  EXPECT_EQ(log.size(), 1u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].x, 2.5f, 1e-4f);
}

TEST_F(Taps, PointerListenersSeeDownAndUpAndKeysLastOneFrame) {
  std::vector<PointerKind> kinds;
  const int id = Input::AddPointerListener([&](const PointerEvent& e) { kinds.push_back(e.kind); });
  Input::QueuePointer(PointerKind::Down, {10, 10});
  Input::QueueKey(SDLK_c);
  FrameRunner::Run(1);
  EXPECT_TRUE(Input::IsPointerDown());
  EXPECT_TRUE(Input::KeyPressed(SDLK_c));
  Input::QueuePointer(PointerKind::Up, {12, 10});
  FrameRunner::Run(1);
  Input::RemovePointerListener(id);
  EXPECT_FALSE(Input::IsPointerDown());
  EXPECT_FALSE(Input::KeyPressed(SDLK_c));
  EXPECT_EQ(kinds, (std::vector<PointerKind>{PointerKind::Down, PointerKind::Up}));
  EXPECT_EQ(Input::PointerPosition(), Vec2(12, 10));
}

}  // namespace
}  // namespace eng::test
