/*
 * Drives the engine's world frame by frame and checks when component hooks run, how activation and
 * destruction spread down a tree, how transforms and lookups behave, and how scenes load. Probe
 * components write their hook calls into one shared journal, which the tests compare with the
 * exact order expected. The fixture resets the engine and empties the journal before each test.
 * The later tests load scenes built by coroutines that pause at NextFrame, and check what is held
 * back until the build ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Shared by all probes, so the order between different objects shows as well as the order within
// one. Tests also clear it midway to drop the entries of their own setup.
std::vector<std::string> journal;

// Writes its tag and the hook's name, such as "a.Awake". The tag comes through the constructor
// because Awake can run before AddComponent returns, too early for a field set afterwards.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { journal.push_back(tag_ + ".Awake"); }
  void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
  void Start() override { journal.push_back(tag_ + ".Start"); }
  void Update() override { journal.push_back(tag_ + ".Update"); }
  void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before the clear, so that an entry written by a hook during the reset could not
    // reach the test.
    Engine::Reset();
    journal.clear();
  }
  void TearDown() override { Engine::Reset(); }
  World& world() { return GetWorld(); }
};

TEST_F(EngineTest, HooksRunInDocumentedOrderAcrossFrames) {
  Object& o = world().CreateObject("a");
  o.AddComponent<Probe>("a");
  // On an active object, Awake and OnEnable run inside AddComponent. Start waits for the first
  // frame and runs once, ahead of that frame's Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  FrameRunner::Run(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, ActivatingASubtreeWakesParentFirstAndSkipsInactiveChildren) {
  Object& root = world().CreateObject("root");
  // Switched off before anything is added, so the probes below cannot wake as they are attached.
  root.SetActive(false);
  Object& child = world().CreateObject("child", &root);
  Object& sleeper = world().CreateObject("sleeper", &root);
  sleeper.SetActive(false);
  root.AddComponent<Probe>("root");
  child.AddComponent<Probe>("child");
  sleeper.AddComponent<Probe>("sleeper");
  EXPECT_TRUE(journal.empty()) << "nothing wakes below an inactive parent";
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the object's own switch and ActiveInHierarchy also needs its ancestors on; the
  // child has the first without the second.
  EXPECT_TRUE(child.ActiveSelf());

  root.SetActive(true);
  // The sleeper stays out because its own switch is off. No Start appears, as no frame has run.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_FALSE(sleeper.ActiveInHierarchy());

  journal.clear();
  root.SetActive(false);
  // Only what had been enabled is disabled, parent first, so the sleeper leaves no entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Object& parent = world().CreateObject("parent");
  parent.AddComponent<Probe>("p");
  Object& child = world().CreateObject("child", &parent);
  child.AddComponent<Probe>("c");
  FrameRunner::Run(1);
  // A Ref turns false once its object is gone, whereas the plain references must not be used after
  // the frame that destroys them.
  Ref<Object> parentRef(&parent), childRef(&child);
  journal.clear();

  // Destroy only marks the object. Both probes still get the frame's Update and LateUpdate; then
  // the whole subtree is disabled before the first OnDestroy runs.
  world().Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  EXPECT_TRUE(parent.IsDestroyPending());
  FrameRunner::Run(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                               "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(EngineTest, ReparentKeepsWorldPosition) {
  Object& a = world().CreateObject("a");
  a.GetTransform().SetLocalPosition({10, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 1});
  Object& b = world().CreateObject("b");
  b.GetTransform().SetPosition({12, 4, 0});
  // The world position is kept by working out a new local one: (12, 4) less the parent's (10, 0),
  // divided by its scale of 2, gives (1, 2). The local scale is adjusted too, so the world scale
  // stays 1 below a parent of scale 2.
  b.SetParent(&a);
  EXPECT_NEAR(b.GetTransform().Position().x, 12, 1e-5);
  EXPECT_NEAR(b.GetTransform().Position().y, 4, 1e-5);
  EXPECT_NEAR(b.GetTransform().LocalPosition().x, 1, 1e-5);
  EXPECT_NEAR(b.GetTransform().LossyScale().x, 1, 1e-5);

  // From here the local values stay fixed and the world ones follow the parent: (1, 2) doubled is
  // (2, 4), a quarter turn makes it (-4, 2), and adding (10, 0) gives (6, 2).
  a.GetTransform().SetLocalRotation(90);
  EXPECT_NEAR(b.GetTransform().Position().x, 10 - 2 * 2, 1e-4);  // local (1,2) rotated by 90 and scaled by 2
  EXPECT_NEAR(b.GetTransform().Position().y, 2, 1e-4);
  EXPECT_NEAR(b.GetTransform().Rotation(), 90, 1e-4);
}

TEST_F(EngineTest, FindsComponentsBelowAnObject) {
  struct Marker : Component {};
  // Derives from Marker to tell the two lookups apart: GetComponentsInChildren<Marker> also finds
  // a SubMarker, while GetComponentExact<Marker> does not.
  struct SubMarker : Marker {};
  Object& root = world().CreateObject("root");
  Object& off = world().CreateObject("off", &root);
  world().CreateObject("deep", &off).AddComponent<SubMarker>();
  root.AddComponent<Marker>();
  off.SetActive(false);
  // The search includes the root itself. With false it skips "deep", which is cut off by its
  // inactive parent, leaving one; with true it finds both.
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(false).size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(root.FindChild("off/deep")->GetComponentExact<Marker>(), nullptr);
  EXPECT_NE(root.FindChild("off/deep")->GetComponentExact<SubMarker>(), nullptr);
  // Lookup by name and by path both reach objects below an inactive parent.
  EXPECT_EQ(world().Find("deep"), root.FindChild("off/deep"));
}

TEST_F(EngineTest, TemplatesAndScenes) {
  // The object made from this template is later found as "Thing", the last part of the path.
  world().RegisterTemplate("Prefabs/Thing", [](Object& o) { o.AddComponent<Probe>("thing"); });
  world().RegisterScene("Game", [](Scene&) { GetWorld().CreateObject("inGame"); });
  Object& keeper = world().CreateObject("keeper");
  world().KeepAcrossScenes(keeper);
  Object* thing = world().Instantiate("Prefabs/Thing", &keeper, {3, 4, 0});
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->GetTransform().Position(), Vec3(3, 4, 0));
  // An unregistered name answers null, so callers have to check the result before using it.
  EXPECT_EQ(world().Instantiate("Prefabs/Missing", nullptr, {}), nullptr);

  Object& doomed = world().CreateObject("doomed");
  Ref<Object> doomedRef(&doomed);
  // The load spreads over frames: after one it has progress but is not done, and four more are
  // enough to finish it.
  auto op = world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  EXPECT_FALSE(op->IsDone());
  EXPECT_GT(op->Progress(), 0.0f);
  FrameRunner::Run(4);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(doomedRef) << "the old scene's objects are gone";
  EXPECT_NE(world().Find("inGame"), nullptr);
  EXPECT_NE(world().Find("keeper"), nullptr) << "kept across the load";
  // Survives as a child of the keeper, although only the keeper itself was marked to be kept.
  EXPECT_NE(world().Find("Thing"), nullptr);
}

// A scene built by a routine over several frames: nothing of it wakes, updates or draws until
// the routine ends, then it wakes as a build in one call would have, and the load completes.

// The journal without the per-frame calls.
std::vector<std::string> WakeJournal() {
  std::vector<std::string> out;
  // Both searches are needed: "a.LateUpdate" does not contain ".Update", because the dot stands
  // before "Late".
  for (const auto& line : journal)
    if (line.find(".Update") == std::string::npos && line.find(".LateUpdate") == std::string::npos) out.push_back(line);
  return out;
}

// Switches an object off as it wakes, the way a pooled object hides itself.
class HideOnAwake : public Component {
 public:
  // Set after AddComponent returns, so it takes effect only where Awake is held back, as during a
  // scene build. On an object already active, Awake would have run with this still null and done
  // nothing.
  Object* target = nullptr;
  void Awake() override {
    if (target) target->SetActive(false);
  }
};

// Three pieces, one per frame: a root, a child under it, then a pooled object switched off by
// the build after its component was added.
Routine BuildThreePieces(Scene&) {
  auto& world = GetWorld();
  // This reference is used again after a pause. It lives in the coroutine's frame and stays good
  // as long as the object is not destroyed during the build.
  Object& root = world.CreateObject("root");
  root.AddComponent<Probe>("root");
  co_await NextFrame();
  world.CreateObject("child", &root).AddComponent<Probe>("child");
  co_await NextFrame();
  Object& pooled = world.CreateObject("pooled", &root);
  pooled.AddComponent<Probe>("pooled");
  // Comes after AddComponent on purpose: the probe was added while its object was on, so it still
  // gets Awake, but not OnEnable or Start.
  pooled.SetActive(false);
}

Routine BuildThenThrow(Scene&) {
  GetWorld().CreateObject("partial").AddComponent<Probe>("partial");
  co_await NextFrame();
  // Thrown on resuming in a later frame, long after LoadSceneAsync returned, so the caller can
  // learn of it only through the load operation.
  throw std::runtime_error("piece two is broken");
}

Routine BuildAndKeep(Scene&) {
  auto& world = GetWorld();
  Object& kept = world.CreateObject("kept");
  kept.AddComponent<Probe>("kept");
  world.KeepAcrossScenes(kept);
  // Holds the build open for another frame, so the test can see the kept object awake while the
  // scene is still building.
  co_await NextFrame();
}

Routine BuildWhereAnAwakeHidesALaterObject(Scene&) {
  auto& world = GetWorld();
  Object& first = world.CreateObject("first");
  Object& second = world.CreateObject("second");
  // The second object already exists so that it can be the target, and this component is added
  // before its probe so that its Awake runs first.
  first.AddComponent<HideOnAwake>().target = &second;
  second.AddComponent<Probe>("second");
  co_await NextFrame();
}

TEST_F(EngineTest, SceneRoutineSceneWakesNothingUntilTheLastPieceThenAllWakeInTheOrderAdded) {
  world().RegisterSceneRoutine("Game", BuildThreePieces);
  Object& old = world().CreateObject("old");
  Ref<Object> oldRef(&old);
  Object& keeper = world().CreateObject("keeper");
  world().KeepAcrossScenes(keeper);

  auto load = world().LoadSceneAsync("Game");
  FrameRunner::Run(1);  // the old scene goes and the first piece is built at the end of the frame
  EXPECT_FALSE(oldRef) << "the old scene is unloaded when the build starts";
  EXPECT_NE(world().Find("keeper"), nullptr);
  // One piece is built per frame: the first in the frame above, the second and third in these two
  // passes. Each pass checks before it runs its frame, so the load is still open both times.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_TRUE(world().IsSceneBuilding());
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(world().ActiveScene().IsLoaded());
    EXPECT_FALSE(world().Find("root")->ActiveInHierarchy()) << "frame " << frame;
    // The message is built only if the check fails, that is when the journal has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(journal.empty()) << "frame " << frame << ": " << journal.front();
    FrameRunner::Run(1);
  }
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_FALSE(world().IsSceneBuilding());
  EXPECT_EQ(world().ActiveScene().Name(), "Game");
  // As a build in one call: the pooled object's component woke when it was added, and never
  // got OnEnable since its object ended switched off.
  EXPECT_EQ(WakeJournal(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                                "pooled.Awake"}));
  journal.clear();
  FrameRunner::Run(1);
  // Start comes in the frame after the build ends, and not for the pooled object, which is off.
  EXPECT_EQ(WakeJournal(), (std::vector<std::string>{"root.Start", "child.Start"}));
}

TEST_F(EngineTest, SceneRoutineAnObjectSwitchedOffByAnEarlierAwakeIsNeverEnabled) {
  world().RegisterSceneRoutine("Game", BuildWhereAnAwakeHidesALaterObject);
  world().LoadScene("Game");
  FrameRunner::Run(3);
  ASSERT_TRUE(world().ActiveScene().IsLoaded());
  EXPECT_FALSE(world().Find("second")->ActiveInHierarchy());
  // Added while its object was on, so it wakes, but it is never enabled.
  EXPECT_EQ(WakeJournal(), (std::vector<std::string>{"second.Awake"}));
}

TEST_F(EngineTest, SceneRoutineABrokenPieceFailsTheLoadAndWhatWasBuiltStillWakes) {
  world().RegisterSceneRoutine("Game", BuildThenThrow);
  auto load = world().LoadSceneAsync("Game");
  // Frame one builds the object, frame two throws and ends the build, and frame three runs Start
  // on what was built.
  FrameRunner::Run(3);
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_NE(load->Error().find("piece two is broken"), std::string::npos) << load->Error();
  EXPECT_TRUE(world().ActiveScene().IsLoaded());
  EXPECT_EQ(WakeJournal(), (std::vector<std::string>{"partial.Awake", "partial.OnEnable", "partial.Start"}));
}

TEST_F(EngineTest, SceneRoutineAnObjectKeptAcrossScenesWhileBuildingWakesAtOnce) {
  world().RegisterSceneRoutine("Game", BuildAndKeep);
  world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  EXPECT_TRUE(world().IsSceneBuilding());
  EXPECT_EQ(WakeJournal(), (std::vector<std::string>{"kept.Awake", "kept.OnEnable"}));
  FrameRunner::Run(2);
  // Awake, OnEnable and Start make three; the end of the build must not wake the kept object a
  // second time.
  EXPECT_EQ(WakeJournal().size(), 3u) << "woken once, started once";
}

TEST_F(EngineTest, SceneRoutineALoadAskedForDuringABuildFollowsIt) {
  world().RegisterSceneRoutine("Game", BuildThreePieces);
  world().RegisterScene("Next", [](Scene&) { GetWorld().CreateObject("next"); });
  world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  auto next = world().LoadSceneAsync("Next");
  FrameRunner::Run(3);
  // Four frames have run and the build took three, so the second load was neither dropped nor
  // allowed to cut the first one short.
  EXPECT_EQ(world().ActiveScene().Name(), "Game") << "the build ends first";
  FrameRunner::Run(5);
  EXPECT_TRUE(next->IsDone());
  EXPECT_EQ(world().ActiveScene().Name(), "Next");
  EXPECT_EQ(world().Find("root"), nullptr);
}

}  // namespace
