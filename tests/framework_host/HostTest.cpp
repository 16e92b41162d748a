/*
 * Exercises the static App functions that act on the single host component: listeners, lifecycle
 * callbacks, work queued for the main thread, the first-open timestamp and the refusal of calls
 * while no host exists. SetUp has already installed a host, so tests that need the state before
 * start-up call Engine::Reset themselves. Within a frame the host runs frame listeners, then
 * delays, then queued work, and the PostFrame runner follows. The data store is kept apart from
 * the engine and survives a reset, which lets a test imitate several runs on one device.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "HostFixture.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

using Vantor::App;
using Vantor::UpdateMode;

class HostTest : public hosttest::HostTest {
 protected:
  std::vector<std::string> calls;
  // Takes the text by value so that the returned function owns its copy.
  std::function<void()> Record(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(HostTest, TheHostIsOnePersistentObjectThatSurvivesSceneLoads) {
  eng::World& world = eng::GetWorld();
  eng::Object* object = world.Find("App");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<Vantor::GlobalComponent>(), App::Host());
  App::Init();  // a second Init keeps the same host
  EXPECT_EQ(world.FindObjectsOfType<Vantor::GlobalComponent>().size(), 1u);

  // The new scene is empty, so a host found after the load can only be the one carried over.
  world.RegisterScene("Next", [](eng::Scene&) {});
  world.LoadScene("Next");
  Frames(2);
  EXPECT_EQ(world.ActiveScene().Name(), "Next");
  EXPECT_NE(App::Host(), nullptr);
}

TEST_F(HostTest, FrameListenersAddUpWhileLifecycleCallbacksAreKeptOncePerKey) {
  int frames = 0, fixed = 0, late = 0;
  std::vector<bool> pauses, focuses;
  int quits = 0;
  // Only the address serves as the key; the value is never read.
  const int key = 0;
  // Both rounds use the same key. The frame listeners therefore end up registered twice, the
  // pause, focus and quit callbacks once.
  for (int i = 0; i < 2; ++i) {
    App::AddListener(UpdateMode::Frame, &key, [&] { ++frames; });
    App::AddListener(UpdateMode::FixedStep, &key, [&] { ++fixed; });
    App::AddListener(UpdateMode::LateFrame, &key, [&] { ++late; });
    App::AddPauseCallback(&key, [&](bool paused) { pauses.push_back(paused); });
    App::AddFocusCallback(&key, [&](bool focused) { focuses.push_back(focused); });
    App::AddQuitCallback(&key, [&] { ++quits; });
  }
  Frames(1, 0.02f);  // one fixed step
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(fixed, 2);
  EXPECT_EQ(late, 2);

  eng::Engine& engine = eng::Engine::Get();
  engine.SetPaused(true);
  engine.SetPaused(false);
  engine.SetFocused(false);
  engine.Quit();
  // One entry per change shows that the second registration under the key added no second call.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(focuses, std::vector<bool>{false});
  EXPECT_EQ(quits, 1);

  App::RemoveListener(UpdateMode::Frame, &key);  // takes back one of the two
  App::RemovePauseCallback(&key);
  Frames(1);
  engine.SetPaused(true);
  // Two calls from the first frame plus one from the listener that is left. It also shows that
  // frame listeners keep running after Quit.
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(HostTest, AnUnknownUpdateModeIsAnErrorNamingMode) {
  eng::LogCapture log;
  int calls = 0;
  // The values 7 and -1 lie above and below the valid modes. Each call is refused with a message
  // that names the argument and the value.
  App::AddListener(UpdateMode(7), this, [&] { ++calls; });
  App::RemoveListener(UpdateMode(-1), this);
  Frames(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("App.AddListener: the argument \"mode\" is out of range: 7"));
  EXPECT_TRUE(log.Contains("App.RemoveListener: the argument \"mode\" is out of range: -1"));
}

TEST_F(HostTest, QueuedWorkRunsAfterTheFrameCallbacksAndTheDelays) {
  const int key = 0;
  App::AddListener(UpdateMode::Frame, &key, Record("frame"));
  // A delay of zero length completes on its first step, which puts it in the same frame as the
  // rest.
  App::Delay(0, Record("delay"));
  Vantor::GameLoop::Register(&calls, Record("post frame"), Vantor::LoopTiming::PostFrame);
  // Work queued by a queued action waits for the next frame, so an action that queues itself again
  // cannot keep a frame from ending.
  App::RunOnMainThread([this] {
    calls.push_back("queued");
    App::RunOnMainThread(Record("queued by queued"));
  });
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "delay", "queued", "post frame"}));
  calls.clear();
  Frames(1);
  // The listener and the PostFrame registration repeat every frame, while the delay and the first
  // queued action were used up.
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "queued by queued", "post frame"}));
}

TEST_F(HostTest, ToMainThreadWrappersQueueACallWithTheArgumentsOfTheMoment) {
  std::vector<std::string> seen;
  // The wrapper stores its arguments by value when it is called, so the caller may change or
  // destroy its own afterwards.
  auto wrapped = App::ToMainThread<std::string, int>(
      [&](const std::string& text, int n) { seen.push_back(text + std::to_string(n)); });
  std::string text = "a";
  wrapped(text, 1);
  text = "b";  // changed after the call: the queued call keeps "a"
  EXPECT_TRUE(seen.empty()) << "nothing runs before the frame";
  Frames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"a1"});

  // A null function gives a callable wrapper that queues nothing, so callers need not test it
  // first.
  auto nothing = App::ToMainThread<int>(nullptr);
  ASSERT_TRUE(nothing);
  nothing(3);
  EXPECT_EQ(eng::MainThread::Pending(), 0u);
}

#ifndef __EMSCRIPTEN__
TEST_F(HostTest, WorkHandedOverFromThreadsAllRunsOnTheMainThreadEvenPastOneThatThrows) {
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  const auto mainThread = std::this_thread::get_id();
  // Atomic because it would be raised from other threads if the rule were broken. The plain
  // counter beside it relies on that rule: only the main thread may touch it.
  std::atomic<int> offMain{0};
  int ran = 0;
  auto count = App::ToMainThread<int>([&](int n) {
    ran += n;
    if (std::this_thread::get_id() != mainThread) ++offMain;
  });
  eng::LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) count(1);
      // One thread also queues an action that throws, and the other threads' work may lie behind
      // it in the queue.
      if (t == 0) App::RunOnMainThread([] { throw std::runtime_error("one bad action"); });
    });
  // The frame loop drains while the threads are still queueing.
  const bool allRan = eng::FrameRunner::RunUntil([&] { return ran == kThreads * kEach; }, 100000);
  // The threads refer to locals of this test and must end before those go out of scope.
  for (auto& thread : threads) thread.join();
  // The count can reach 4 x 250 = 1000 before the throwing action is queued. After the join it is
  // certainly in the queue, and this frame runs it.
  Frames(1);
  EXPECT_TRUE(allRan);
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_TRUE(log.Contains("A main-thread action failed: one bad action"));
}
#endif

TEST_F(HostTest, TheFirstOpenMomentIsWrittenOnTheFirstRunOnlyAndKeptAfterwards) {
  auto store = std::make_shared<Vantor::MemoryDataStore>();
  App::SetDataStore(store);
  // The fixture's Init ran before this store was set, so nothing has been written to it.
  EXPECT_EQ(App::GetAppFirstOpenTimestamp(), eng::DateTime::UnixEpoch()) << "nothing stored yet";

  const eng::DateTime before = eng::DateTime::Now();
  // The reset drops the host but not the store, so the Init after it behaves like a new start of
  // the app.
  eng::Engine::Reset();
  App::Init();  // the first run on this device
  const eng::DateTime first = App::GetAppFirstOpenTimestamp();
  EXPECT_GE(first, before);
  EXPECT_LE(first, eng::DateTime::Now());

  eng::Engine::Reset();
  App::Init();  // a later run
  // This Init finds the stored value and leaves it alone instead of writing the current time.
  EXPECT_EQ(App::GetAppFirstOpenTimestamp(), first);
}

TEST_F(HostTest, TheDataStoreIsStartedByInitBeforeTheFirstOpenMomentIsRead) {
  // Logs the calls it receives and always denies having the key, so that Init takes the path of a
  // first run.
  class Store final : public Vantor::AppDataStore {
   public:
    explicit Store(std::vector<std::string>& log) : log_(log) {}
    void Init() override { log_.push_back(Vantor::App::Host() ? "init with host" : "init without host"); }
    bool HasKey(std::string_view key) const override {
      log_.push_back("has " + std::string(key));
      return false;
    }
    std::optional<eng::DateTime> LoadDateTime(std::string_view) const override { return std::nullopt; }
    void SaveDateTime(std::string_view key, const eng::DateTime&) override { log_.push_back("save " + std::string(key)); }

   private:
    // A reference, so the const methods can add to the list too.
    std::vector<std::string>& log_;
  };
  App::SetDataStore(std::make_shared<Store>(calls));
  eng::Engine::Reset();
  App::Init();
  // A single "init" entry shows that setting the store does not start it; App::Init does, once the
  // host exists and before the key is looked up.
  EXPECT_EQ(calls, (std::vector<std::string>{"init with host", "has first_open_timestamp", "save first_open_timestamp"}));
}

TEST_F(HostTest, OperationsBeforeTheHostExistsAreLoggedAndDoNothing) {
  eng::Engine::Reset();
  eng::LogCapture log;
  int frames = 0;
  App::AddListener(UpdateMode::Frame, this, [&] { ++frames; });
  App::RemoveListener(UpdateMode::Frame, this);
  App::CancelAllDelay();
  auto handle = App::StartRoutine([](std::any&) -> eng::Routine { co_return; });
  Frames(1);
  EXPECT_EQ(frames, 0);
  // Without a host the returned handle has already ended with an error, so the caller does not
  // have to catch anything.
  EXPECT_TRUE(handle.HasError());
  EXPECT_TRUE(log.ContainsFragment("App.AddListener: the host does not exist yet"));
  EXPECT_TRUE(log.ContainsFragment("App.StartRoutine: the host does not exist yet"));
}

}  // namespace
