#include "engine/core/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> actions;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void RunGuarded(std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    Log::Error(std::string("A main-thread action failed: ") + error.what());
  } catch (...) {
    Log::Error("A main-thread action failed with an unknown exception");
  }
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

size_t MainThread::Drain() {
  std::deque<std::function<void()>> batch;
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    batch.swap(queue.actions);
  }
  // Run outside the lock: an action may post more work or take a while.
  for (auto& action : batch) RunGuarded(action);
  return batch.size();
}

size_t MainThread::Pending() {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  return queue.actions.size();
}

void MainThread::Clear() {
  std::deque<std::function<void()>> dropped;
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.actions);
  }
  // Destroyed outside the lock: a captured object's destructor may post again.
}

}  // namespace eng
