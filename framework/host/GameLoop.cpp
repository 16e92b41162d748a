/*
 * Keeps twelve callback runners in one process-wide state and drives them from hooks placed in the
 * engine's frame. Registering stores an action under a target's address in the runner of its
 * timing, and the hook of that timing runs what the runner then holds. Disposable targets sit in a
 * separate map until they leave the whole loop or the game quits. The state outlives an engine, so
 * Init recognises a fresh one by an expired token.
 */
#include "framework/host/GameLoop.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/host/Guarded.h"

namespace Vantor {

// ---------------------------------------------------------------- LoopRunner

void LoopRunner::Register(const void* target, std::function<void()> action) {
  // The first action stays: a target registered with A and then B still runs A. List and map share
  // one item, so they must change together.
  if (byTarget_.count(target)) return;
  auto item = std::make_shared<const LoopItem>(LoopItem{target, std::move(action)});
  items_.push_back(item);
  byTarget_.emplace(target, std::move(item));
}

void LoopRunner::Unregister(const void* target) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->target == target) {
      items_.erase(it);
      break;
    }
  byTarget_.erase(target);
}

void LoopRunner::Clear() {
  items_.clear();
  byTarget_.clear();
}

void LoopRunner::Run() {
  // The copy also shares ownership of the items, so an action that unregisters its own target is
  // not destroyed while it runs.
  const auto snapshot = items_;  // callbacks may register and unregister freely
  for (const auto& item : snapshot)
    if (item->action) detail::RunGuarded("A game-loop callback", item->action);
  if (autoClear_) Clear();  // also drops what was registered during this run
}

// ---------------------------------------------------------------- GameLoop

namespace {

bool IsOneShot(LoopTiming timing) {
  return timing == LoopTiming::PreInitialization || timing == LoopTiming::PostInitialization ||
         timing == LoopTiming::PreStartup || timing == LoopTiming::PostStartup;
}

struct LoopState {
  LoopState() { ResetRunners(); }
  void ResetRunners() {
    for (size_t i = 0; i < kLoopTimingCount; ++i) runners[i] = LoopRunner(IsOneShot(LoopTiming(i)));
    disposables.clear();
  }
  std::array<LoopRunner, kLoopTimingCount> runners;
  std::unordered_map<const void*, IDisposable*> disposables;
  std::weak_ptr<int> installed;  // alive while the current engine holds our hooks
  bool everInstalled = false;
};

LoopState& State() {
  static LoopState state;
  return state;
}

// The engine's loop point of each timing: the same twelve points, in the same order.
eng::LoopPoint PointOf(LoopTiming timing) { return eng::LoopPoint(int(timing)); }
// PointOf casts by number, so both enums must keep the same values; these asserts check two of the
// twelve pairs.
static_assert(int(eng::LoopPoint::PostLateFrame) == int(LoopTiming::PostLateFrame));
static_assert(int(eng::LoopPoint::PreStartup) == int(LoopTiming::PreStartup));

bool ValidTiming(LoopTiming timing, const char* operation) {
  if (int(timing) >= 0 && size_t(timing) < kLoopTimingCount) return true;
  eng::Log::Error(std::string("GameLoop.") + operation + ": no loop timing " + std::to_string(int(timing)));
  return false;
}

}  // namespace

void GameLoop::Init() {
  LoopState& state = State();
  if (!state.installed.expired()) return;
  // A fresh engine: whatever the old runners held belonged to a world that is gone. (What was
  // registered before the first Init stays and runs from the first frame.)
  if (state.everInstalled) state.ResetRunners();
  state.everInstalled = true;
  // After Init returns, only the quit listener and the hooks hold the token; once the engine drops
  // them it expires and Init can install again.
  auto token = std::make_shared<int>(0);
  state.installed = token;
  eng::Engine& engine = eng::Engine::Get();
  engine.AddQuitListener([token] { Quit(); });
  for (size_t i = 0; i < kLoopTimingCount; ++i)
    engine.AddHook(PointOf(LoopTiming(i)), [token, i] { State().runners[i].Run(); });
}

bool GameLoop::IsInitialized() { return !State().installed.expired(); }

// A reference must be returned, so a bad timing such as 12 is logged and answered with the PreTime
// runner.
LoopRunner& GameLoop::Runner(LoopTiming timing) {
  if (!ValidTiming(timing, "Runner")) timing = LoopTiming::PreTime;
  return State().runners[size_t(timing)];
}

size_t GameLoop::DisposableCount() { return State().disposables.size(); }

void GameLoop::RegisterItem(const void* target, std::function<void()> action, LoopTiming timing,
                            IDisposable* disposable) {
  if (!ValidTiming(timing, "Register")) return;
  State().runners[size_t(timing)].Register(target, std::move(action));
  if (disposable) State().disposables.emplace(target, disposable);
}

void GameLoop::UnregisterItem(const void* target, LoopTiming timing) {
  if (ValidTiming(timing, "Unregister")) State().runners[size_t(timing)].Unregister(target);
}

void GameLoop::UnregisterAll(const void* target) {
  LoopState& state = State();
  for (auto& runner : state.runners) runner.Unregister(target);
  auto found = state.disposables.find(target);
  if (found == state.disposables.end()) return;
  IDisposable* disposable = found->second;
  // Erased before the call, so a Dispose that unregisters its own target finds no record and is
  // not run twice.
  state.disposables.erase(found);
  detail::RunGuarded("A game-loop dispose", [disposable] { disposable->Dispose(); });
}

void GameLoop::Quit() {
  LoopState& state = State();
  for (auto& runner : state.runners) runner.Clear();
  // Moved out first, because a Dispose may unregister other targets and change the map during the
  // walk. The order of disposal is unspecified.
  auto disposables = std::move(state.disposables);
  state.disposables.clear();
  for (auto& [target, disposable] : disposables)
    detail::RunGuarded("A game-loop dispose", [disposable = disposable] { disposable->Dispose(); });
}

}  // namespace Vantor
