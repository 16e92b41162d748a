/*
 * Checks in which order the game-loop runners call registered work within a frame, and what
 * becomes of registrations that change during a run, throw, or outlive the engine. Callbacks and
 * test components append names to one list, which is compared whole with the expected sequence.
 * They reach it through a global pointer that the fixture sets in SetUp and clears in TearDown, so
 * recorded work may run only between the two. A registration is identified by its target's address
 * together with the LoopTiming that picks the runner.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/host/GameUnit.h"
#include "HostFixture.h"

namespace {

using Vantor::GameLoop;
using Vantor::LoopTiming;

// A global lets components added through the engine write to the fixture's list without being
// handed a reference to it.
std::vector<std::string>* gCalls = nullptr;
void Note(const std::string& what) { gCalls->push_back(what); }

// Writes down the engine's own component calls, to place the runners around them.
class PhaseProbe : public eng::Component {
 public:
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

// The position of a name is the value of its LoopTiming, since the tests cast the index to the
// enum. A change in the enum's order has to be repeated here.
const std::array<const char*, 12> kTimingNames = {
    "PreTime",      "PostTime",      "PreInitialization", "PostInitialization", "PreStartup",   "PostStartup",
    "PreFixedStep", "PostFixedStep", "PreFrame",          "PostFrame",          "PreLateFrame", "PostLateFrame"};

class GameLoopTest : public hosttest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    gCalls = &calls;
  }
  void TearDown() override {
    // The base resets the engine first, while the pointer is still set, so whatever the reset
    // calls can still write to the list.
    HostTest::TearDown();
    gCalls = nullptr;
  }
  std::vector<std::string> calls;
  // Only the addresses matter: each element is a distinct key to register under, and its value is
  // not read.
  std::array<int, 12> targets{};
};

TEST_F(GameLoopTest, TheTwelveRunnersRunInOrderAroundTheEnginePhasesAndTheOneShotsOnlyOnce) {
  eng::GetWorld().CreateObject("probe").AddComponent<PhaseProbe>();
  for (size_t i = 0; i < 12; ++i)
    GameLoop::Register(&targets[i], [name = kTimingNames[i]] { Note(name); }, LoopTiming(i));

  eng::FrameRunner::Run(1, 0.02f);  // exactly one fixed step
  // Each engine phase falls between its Pre and Post runner: Start inside the startup pair,
  // FixedUpdate, Update and LateUpdate inside theirs.
  EXPECT_EQ(calls, (std::vector<std::string>{"PreTime", "PostTime", "PreInitialization", "PostInitialization",
                                             "PreStartup", "Start", "PostStartup", "PreFixedStep", "FixedUpdate",
                                             "PostFixedStep", "PreFrame", "Update", "PostFrame", "PreLateFrame",
                                             "LateUpdate", "PostLateFrame"}));
  calls.clear();
  eng::FrameRunner::Run(1, 0.02f);
  // The second frame has 11 entries where the first had 16: the four one-shot runners and the
  // engine's own Start are missing.
  EXPECT_EQ(calls, (std::vector<std::string>{"PreTime", "PostTime", "PreFixedStep", "FixedUpdate", "PostFixedStep",
                                             "PreFrame", "Update", "PostFrame", "PreLateFrame", "LateUpdate",
                                             "PostLateFrame"}));
  for (size_t i = 0; i < 12; ++i) {
    // Indices 2 to 5 run from PreInitialization to PostStartup. These runners empty themselves
    // after running; the others keep their one item.
    const bool oneShot = i >= 2 && i <= 5;
    EXPECT_EQ(GameLoop::Runner(LoopTiming(i)).AutoClear(), oneShot) << kTimingNames[i];
    EXPECT_EQ(GameLoop::Runner(LoopTiming(i)).ItemCount(), oneShot ? 0u : 1u) << kTimingNames[i];
  }
}

TEST_F(GameLoopTest, ATargetIsRegisteredOncePerRunnerAndChangesDuringARunWaitForTheNext) {
  int first = 0, second = 0, late = 0;
  GameLoop::Register(&first, [&] { ++first; }, LoopTiming::PreFrame);
  GameLoop::Register(&first, [&] { ++second; }, LoopTiming::PreFrame);  // ignored: keeps the first
  // This callback runs on both frames. The second time its Unregister finds nothing left to
  // remove, and its Register of the added target is ignored as a duplicate.
  GameLoop::Register(&second, [&] {
    // Removing the first during the run does not stop it this time; the added one waits.
    GameLoop::Unregister(&first, LoopTiming::PreFrame);
    GameLoop::Register(&late, [&] { ++late; }, LoopTiming::PreFrame);
  }, LoopTiming::PreFrame);
  Frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0);
  Frames(1);
  EXPECT_EQ(first, 1);
  // Added during the first frame, it runs for the first time in the second, so one call is right
  // after two frames.
  EXPECT_EQ(late, 1);

  // In a one-shot runner what is added during its run is discarded with the rest.
  int again = 0;
  GameLoop::Register(&again, [&] { GameLoop::Register(&targets[0], [&] { ++again; }, LoopTiming::PreStartup); },
                     LoopTiming::PreStartup);
  Frames(3);
  EXPECT_EQ(again, 0);
}

// The object has several polymorphic bases, so pointers to it through different interfaces can
// hold different addresses although they mean the same target.
class Hooks final : public Vantor::IFrame, public Vantor::IStartup, public Vantor::ILateFrame,
                    public Vantor::IDisposable {
 public:
  void OnFrame() override { Note("OnFrame"); }
  void OnStartup() override { Note("OnStartup"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void Dispose() override { Note("Dispose"); }
};

TEST_F(GameLoopTest, HookInterfacesAreFoundOnTheTargetAndItIsDisposedWhenLetGo) {
  Hooks hooks;
  // No timing is given here: the runners are chosen by the interfaces the object implements.
  GameLoop::Register(hooks);
  EXPECT_EQ(GameLoop::DisposableCount(), 1u);
  Frames(2);
  // OnStartup sits in a one-shot runner and so appears only in the first of the two frames.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnStartup", "OnFrame", "OnLateFrame", "OnFrame", "OnLateFrame"}));
  calls.clear();
  // Unregistering by any base reaches the same target.
  GameLoop::Unregister(static_cast<Vantor::IFrame*>(&hooks), LoopTiming::PreFrame);
  Frames(1);
  // Leaving one runner does not dispose the target while another still holds it, so only the
  // late-frame hook is recorded.
  EXPECT_EQ(calls, std::vector<std::string>{"OnLateFrame"});
  calls.clear();
  GameLoop::Unregister(&hooks);
  Frames(1);
  // Removing the target from all runners is what leads to Dispose, and neither hook runs again.
  EXPECT_EQ(calls, std::vector<std::string>{"Dispose"});
  EXPECT_EQ(GameLoop::DisposableCount(), 0u);
}

TEST_F(GameLoopTest, QuittingEmptiesEveryRunnerAndDisposesWhatIsLeft) {
  Hooks hooks;
  GameLoop::Register(hooks);
  eng::Engine::Get().Quit();
  // No frame has run since Quit, so the disposal happens within the call itself.
  EXPECT_EQ(calls, std::vector<std::string>{"Dispose"});
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(GameLoop::Runner(LoopTiming(i)).ItemCount(), 0u);
  calls.clear();
  Frames(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameLoopTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  eng::LogCapture log;
  int ran = 0;
  // Registered first in its runner, so it throws before the counting callback has had its turn.
  GameLoop::Register(&targets[0], [] { throw std::runtime_error("loop boom"); }, LoopTiming::PostFrame);
  GameLoop::Register(&targets[1], [&] { ++ran; }, LoopTiming::PostFrame);
  // Valid timings are 0 to 11. This registration is refused with a log entry, which is why the
  // count below is 1 and not 2.
  GameLoop::Register(&targets[2], [&] { ++ran; }, LoopTiming(12));
  Frames(1);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("A game-loop callback failed: loop boom"));
  EXPECT_TRUE(log.Contains("GameLoop.Register: no loop timing 12"));
}

// OnFixedStep is overridden although the test does not select it, so that a call to an unselected
// hook would show up in the list.
class Unit final : public Vantor::GameUnit {
 protected:
  void OnFrame() override { Note("unit frame"); }
  void OnLateFrame() override { Note("unit late"); }
  void OnFixedStep() override { Note("unit fixed"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
};

TEST_F(GameLoopTest, AGameUnitRunsItsChosenHooksWhileActive) {
  eng::Object& object = eng::GetWorld().CreateObject("unit");
  // The object stays inactive until the loop types are set, so the choice is in place before
  // OnEnabled first runs.
  object.SetActive(false);
  auto& unit = object.AddComponent<Unit>();
  unit.gameLoop = Vantor::GameLoopType::Frame | Vantor::GameLoopType::LateFrame;
  object.SetActive(true);
  // A frame of 0.02 s contains one fixed step, so "unit fixed" would be recorded if hooks ran
  // without being selected.
  eng::FrameRunner::Run(1, 0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"enabled", "unit frame", "unit late"}));
  calls.clear();
  object.SetActive(false);
  eng::FrameRunner::Run(1, 0.02f);
  EXPECT_EQ(calls, std::vector<std::string>{"disabled"});
}

TEST_F(GameLoopTest, AFreshEngineGetsFreshEmptyRunners) {
  int ran = 0;
  GameLoop::Register(&ran, [&] { ++ran; }, LoopTiming::PreFrame);
  // Runners belong to the engine instance. After a reset the loop counts as uninitialized until
  // Init is called again, and earlier registrations are gone.
  eng::Engine::Reset();
  EXPECT_FALSE(GameLoop::IsInitialized());
  GameLoop::Init();
  Frames(1);
  EXPECT_EQ(ran, 0);
}

}  // namespace
