#include <gtest/gtest.h>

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
    Engine::Reset();
    journal.clear();
  }
  void TearDown() override { Engine::Reset(); }
  World& world() { return GetWorld(); }
};

TEST_F(EngineTest, HooksRunInDocumentedOrderAcrossFrames) {
  Object& o = world().CreateObject("a");
  o.AddComponent<Probe>("a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  FrameRunner::Run(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, ActivatingASubtreeWakesParentFirstAndSkipsInactiveChildren) {
  Object& root = world().CreateObject("root");
  root.SetActive(false);
  Object& child = world().CreateObject("child", &root);
  Object& sleeper = world().CreateObject("sleeper", &root);
  sleeper.SetActive(false);
  root.AddComponent<Probe>("root");
  child.AddComponent<Probe>("child");
  sleeper.AddComponent<Probe>("sleeper");
  EXPECT_TRUE(journal.empty()) << "nothing wakes below an inactive parent";
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());

  root.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_FALSE(sleeper.ActiveInHierarchy());

  journal.clear();
  root.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Object& parent = world().CreateObject("parent");
  parent.AddComponent<Probe>("p");
  Object& child = world().CreateObject("child", &parent);
  child.AddComponent<Probe>("c");
  FrameRunner::Run(1);
  Ref<Object> parentRef(&parent), childRef(&child);
  journal.clear();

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
  b.SetParent(&a);
  EXPECT_NEAR(b.GetTransform().Position().x, 12, 1e-5);
  EXPECT_NEAR(b.GetTransform().Position().y, 4, 1e-5);
  EXPECT_NEAR(b.GetTransform().LocalPosition().x, 1, 1e-5);
  EXPECT_NEAR(b.GetTransform().LossyScale().x, 1, 1e-5);

  a.GetTransform().SetLocalRotation(90);
  EXPECT_NEAR(b.GetTransform().Position().x, 10 - 2 * 2, 1e-4);  // local (1,2) rotated by 90 and scaled by 2
  EXPECT_NEAR(b.GetTransform().Position().y, 2, 1e-4);
  EXPECT_NEAR(b.GetTransform().Rotation(), 90, 1e-4);
}

TEST_F(EngineTest, FindsComponentsBelowAnObject) {
  struct Marker : Component {};
  struct SubMarker : Marker {};
  Object& root = world().CreateObject("root");
  Object& off = world().CreateObject("off", &root);
  world().CreateObject("deep", &off).AddComponent<SubMarker>();
  root.AddComponent<Marker>();
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(false).size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(root.FindChild("off/deep")->GetComponentExact<Marker>(), nullptr);
  EXPECT_NE(root.FindChild("off/deep")->GetComponentExact<SubMarker>(), nullptr);
  EXPECT_EQ(world().Find("deep"), root.FindChild("off/deep"));
}

TEST_F(EngineTest, TemplatesAndScenes) {
  world().RegisterTemplate("Prefabs/Thing", [](Object& o) { o.AddComponent<Probe>("thing"); });
  world().RegisterScene("Game", [](Scene&) { GetWorld().CreateObject("inGame"); });
  Object& keeper = world().CreateObject("keeper");
  world().KeepAcrossScenes(keeper);
  Object* thing = world().Instantiate("Prefabs/Thing", &keeper, {3, 4, 0});
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->GetTransform().Position(), Vec3(3, 4, 0));
  EXPECT_EQ(world().Instantiate("Prefabs/Missing", nullptr, {}), nullptr);

  Object& doomed = world().CreateObject("doomed");
  Ref<Object> doomedRef(&doomed);
  auto op = world().LoadSceneAsync("Game");
  FrameRunner::Run(1);
  EXPECT_FALSE(op->IsDone());
  EXPECT_GT(op->Progress(), 0.0f);
  FrameRunner::Run(4);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(doomedRef) << "the old scene's objects are gone";
  EXPECT_NE(world().Find("inGame"), nullptr);
  EXPECT_NE(world().Find("keeper"), nullptr) << "kept across the load";
  EXPECT_NE(world().Find("Thing"), nullptr);
}

}  // namespace
