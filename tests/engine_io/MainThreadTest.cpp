/*
 * Covers a process-wide queue to which any thread may post actions and which one thread drains. A
 * drain runs the waiting actions in posting order, logs the ones that throw and returns how many
 * it took. The fixture empties the queue around each test, since leftover actions would refer to
 * locals that are gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace {

using eng::MainThread;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
};

TEST_F(MainThreadTest, RunsActionsInPostingOrderAndKeepsGoingPastOnesThatThrow) {
  std::vector<int> ran;
  MainThread::Post([&] { ran.push_back(1); });
  MainThread::Post([] { throw std::runtime_error("boom"); });
  MainThread::Post([&] { ran.push_back(2); });
  MainThread::Post([] { throw 42; });
  MainThread::Post([&] { ran.push_back(3); });

  eng::LogCapture log;
  // The count includes the two actions that threw: five taken, three recorded.
  EXPECT_EQ(MainThread::Drain(), 5u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log.Contains("A main-thread action failed: boom"));
  EXPECT_TRUE(log.Contains("A main-thread action failed with an unknown exception"));
  EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(MainThreadTest, WorkPostedDuringADrainWaitsForTheNextOne) {
  int runs = 0;
  MainThread::Post([&] {
    ++runs;
    // If this ran in the same drain, an action that posts itself again could keep Drain from
    // returning.
    MainThread::Post([&] { ++runs; });
  });
  EXPECT_EQ(MainThread::Drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(MainThread::Drain(), 1u);
  EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadTest, ActionsPostedFromManyThreadsAllRunOnTheDrainingThread) {
  constexpr int kThreads = 8;
  constexpr int kPosts = 200;
  const auto mainId = std::this_thread::get_id();
  std::atomic<int> wrongThread{0};
  // A plain int is enough while the actions run on the draining thread alone; `wrongThread` is
  // atomic for the case where they do not.
  int runs = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kPosts; ++i)
        MainThread::Post([&] {
          ++runs;
          if (std::this_thread::get_id() != mainId) ++wrongThread;
        });
    });
  size_t drained = 0;
  while (drained < size_t(kThreads * kPosts)) drained += MainThread::Drain();  // drains while others post
  for (auto& thread : threads) thread.join();
  // The loop has already counted 1600, so this adds something only if an action was queued twice.
  drained += MainThread::Drain();
  EXPECT_EQ(runs, kThreads * kPosts);
  EXPECT_EQ(drained, size_t(kThreads * kPosts));
  EXPECT_EQ(wrongThread.load(), 0);
}

}  // namespace
