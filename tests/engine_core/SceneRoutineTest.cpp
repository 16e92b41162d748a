// A scene built by a routine over several frames: nothing of it wakes, updates or draws until
// the routine ends, then it wakes as a build in one call would have, and the load completes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

std::vector<std::string> journal;

class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { journal.push_back(tag_ + ".Awake"); }
  void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
  void Start() override { journal.push_back(tag_ + ".Start"); }
  void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }

 private:
  std::string tag_;
};

// Switches an object off as it wakes, the way a pooled object hides itself.
class HideOnAwake : public Component {
 public:
  Object* target = nullptr;
  void Awake() override {
    if (target) target->SetActive(false);
  }
};

// Three pieces, one per frame: a root, a child under it, then a pooled object switched off by
// the build after its component was added.
Routine BuildThreePieces(Scene&) {
  auto& world = GetWorld();
  Object& root = world.CreateObject("root");
  root.AddComponent<Probe>("root");
  co_await NextFrame();
  world.CreateObject("child", &root).AddComponent<Probe>("child");
  co_await NextFrame();
  Object& pooled = world.CreateObject("pooled", &root);
  pooled.AddComponent<Probe>("pooled");
  pooled.SetActive(false);
}

Routine BuildThenThrow(Scene&) {
  GetWorld().CreateObject("partial").AddComponent<Probe>("partial");
  co_await NextFrame();
  throw std::runtime_error("piece two is broken");
}

Routine BuildAndKeep(Scene&) {
  auto& world = GetWorld();
  Object& kept = world.CreateObject("kept");
  kept.AddComponent<Probe>("kept");
  world.KeepAcrossScenes(kept);
  co_await NextFrame();
}

Routine BuildWhereAnAwakeHidesALaterObject(Scene&) {
  auto& world = GetWorld();
  Object& first = world.CreateObject("first");
  Object& second = world.CreateObject("second");
  first.AddComponent<HideOnAwake>().target = &second;
  second.AddComponent<Probe>("second");
  co_await NextFrame();
}

class SceneRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    journal.clear();
  }
  void TearDown() override { Engine::Reset(); }
  World& world() { return GetWorld(); }
};

TEST_F(SceneRoutineTest, NothingWakesUntilTheLastPieceThenAllWakeInTheOrderAdded) {
  world().RegisterSceneRoutine("Game", BuildThreePieces);
  Object& old = world().CreateObject("old");
  Ref<Object> oldRef(&old);
  Object& keeper = world().CreateObject("keeper");
  world().KeepAcrossScenes(keeper);

  auto load = world().LoadSceneAsync("Game");
  FrameRunner::Run(1);  // the old scene goes and the first piece is built at the end of the frame
  EXPECT_FALSE(oldRef) << "the old scene is unloaded when the build starts";
  EXPECT_NE(world().Find("keeper"), nullptr);
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_TRUE(world().IsSceneBuilding());
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(world().ActiveScene().IsLoaded());
    EXPECT_FALSE(world().Find("root")->ActiveInHierarchy()) << "frame " << frame;
    EXPECT_TRUE(journal.empty()) << "frame " << frame << ": " << journal.front();
    FrameRunner::Run(1);
  }
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_FALSE(world().IsSceneBuilding());
  EXPECT_EQ(world().ActiveScene().Name(), "Game");
  // As a build in one call: the pooled object's component woke when it was added, and never
  // got OnEnable since its object ended switched off.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                                "pooled.Awake"}));
  journal.clear();
  FrameRunner::Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Start", "child.Start"}));
}

TEST_F(SceneRoutineTest, AnObjectSwitchedOffByAnEarlierAwakeIsNeverEnabled) {
  world().RegisterSceneRoutine("Game", BuildWhereAnAwakeHidesALaterObject);
  world().LoadScene("Game");
  FrameRunner::Run(3);
  ASSERT_TRUE(world().ActiveScene().IsLoaded());
  EXPECT_FALSE(world().Find("second")->ActiveInHierarchy());
  // Added while its object was on, so it wakes, but it is never enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"second.Awake"}));
}

TEST_F(SceneRoutineTest, ABrokenPieceFailsTheLoadAndWhatWasBuiltStillWakes) {
  world().RegisterSceneRoutine("Game", BuildThenThrow);
  auto load = world().LoadSceneAsync("Game");
  FrameRunner::Run(3);
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_NE(load->Error().find("piece two is broken"), std::string::npos) << load->Error();
  EXPECT_TRUE(world().ActiveScene().IsLoaded());
  EXPECT_EQ(journal, (std::vector<std::string>{"partial.Awake", "partial.OnEnable", "partial.Start"}));
}

TEST_F(SceneRoutineTest, AnObjectKeptAcrossScenesWhileBuildingWakesAtOnce) {
  world().RegisterSceneRoutine("Game", BuildAndKeep);
  world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  EXPECT_TRUE(world().IsSceneBuilding());
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.Awake", "kept.OnEnable"}));
  FrameRunner::Run(2);
  EXPECT_EQ(journal.size(), 3u) << "woken once, started once";
}

TEST_F(SceneRoutineTest, ALoadAskedForDuringABuildFollowsIt) {
  world().RegisterSceneRoutine("Game", BuildThreePieces);
  world().RegisterScene("Next", [](Scene&) { GetWorld().CreateObject("next"); });
  world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  auto next = world().LoadSceneAsync("Next");
  FrameRunner::Run(3);
  EXPECT_EQ(world().ActiveScene().Name(), "Game") << "the build ends first";
  FrameRunner::Run(5);
  EXPECT_TRUE(next->IsDone());
  EXPECT_EQ(world().ActiveScene().Name(), "Next");
  EXPECT_EQ(world().Find("root"), nullptr);
}

}  // namespace
