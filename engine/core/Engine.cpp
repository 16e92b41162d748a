/*
 * Owns the single engine instance and drives one frame at a time through a fixed sequence of
 * hooks, world updates, routines and tweens. Time advances near the start, so the later phases
 * work with the new delta, and fixed steps are paid out of an accumulator that carries the
 * remainder between frames. Hooks and listeners may be added or removed while they are being
 * called, which is why the loops work on copies and delay removal. FrameRunner repeats the same
 * step with a chosen delta.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace eng {

namespace {
std::unique_ptr<Engine>& Instance() {
  static std::unique_ptr<Engine> instance;
  return instance;
}
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine() : world_(std::make_unique<World>()) {}

Engine& Engine::Get() {
  auto& instance = Instance();
  // Uses new directly because make_unique cannot reach the private constructor.
  if (!instance) instance.reset(new Engine());
  return *instance;
}

void Engine::Reset() {
  auto& instance = Instance();
  if (instance) {
    instance->routines_.Clear();
    TweenSystem::Instance().Clear();
    instance->world_.reset();  // runs the components' destroy hooks while the engine exists
    // Destroying the world runs component code that may start routines again, hence the second
    // clear.
    instance->routines_.Clear();
  }
  instance.reset(new Engine());
  TweenSystem::Instance().Clear();
  MainThread::Clear();
  Time::Reset();
}

int Engine::AddHook(LoopPoint point, std::function<void()> hook) {
  // Hooks and listeners draw from the same counter, so an id belongs to just one of them.
  const int id = nextHookId_++;
  hooks_[size_t(point)].push_back({id, std::move(hook)});
  return id;
}

void Engine::RemoveHook(int id) {
  for (auto& list : hooks_)
    for (auto& hook : list)
      if (hook.id == id) hook.fn = nullptr;  // compacted when the point next runs
}

void Engine::RunHooks(LoopPoint point) {
  auto& list = hooks_[size_t(point)];
  // The count is taken once, so hooks added during the run wait for the next one. Each function is
  // copied because adding a hook can reallocate the list.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    if (!list[i].fn) continue;
    auto fn = list[i].fn;  // the hook may remove itself or add others
    fn();
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& h) { return !h.fn; }), list.end());
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::DeltaTime();
  const double step = Time::FixedDeltaTime();
  int steps = 0;
  // The tiny tolerance stops rounding from delaying a due step. With a step of 0.02 and 0.05
  // gathered, two steps run and 0.01 is carried over.
  while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    RunHooks(LoopPoint::PreFixedStep);
    world_->RunFixedUpdates();
    RunHooks(LoopPoint::PostFixedStep);
    fixedAccumulator_ -= step;
    ++steps;
  }
  // After a long stall the whole steps still owed are dropped, leaving less than one step, so slow
  // frames do not pile up ever more work.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
}

void Engine::Step(float unscaledSeconds) {
  RunHooks(LoopPoint::PreTime);
  Time::Advance(unscaledSeconds);
  RunHooks(LoopPoint::PostTime);

  RunHooks(LoopPoint::PreInitialization);
  RunHooks(LoopPoint::PostInitialization);

  RunHooks(LoopPoint::PreStartup);
  world_->RunStarts();
  RunHooks(LoopPoint::PostStartup);

  RunFixedSteps();

  RunHooks(LoopPoint::Input);

  RunHooks(LoopPoint::PreFrame);
  world_->RunUpdates();
  // After every Update: work handed over from other threads runs after the frame's per-frame
  // work (callbacks and delays that components run in their Update).
  MainThread::Drain();
  RunHooks(LoopPoint::PostFrame);

  // Runs before the late updates, so those and the Render hooks see what routines and tweens
  // changed this frame.
  routines_.Tick();
  TweenSystem::Instance().Update();

  RunHooks(LoopPoint::PreLateFrame);
  world_->RunLateUpdates();
  RunHooks(LoopPoint::PostLateFrame);

  RunHooks(LoopPoint::Render);

  RunHooks(LoopPoint::EndOfFrame);
  world_->RunEndOfFrame();
}

int Engine::AddPauseListener(std::function<void(bool)> listener) {
  const int id = nextHookId_++;
  listeners_.push_back({id, std::move(listener), nullptr, 0});
  return id;
}

int Engine::AddFocusListener(std::function<void(bool)> listener) {
  const int id = nextHookId_++;
  listeners_.push_back({id, std::move(listener), nullptr, 1});
  return id;
}

int Engine::AddQuitListener(std::function<void()> listener) {
  const int id = nextHookId_++;
  listeners_.push_back({id, nullptr, std::move(listener), 2});
  return id;
}

void Engine::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.id == id; }),
                   listeners_.end());
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->BroadcastPause(paused);
  // Iterating over a copy lets a listener add or remove others; one removed during the call is
  // still told this time.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l.kind == 0 && l.onBool) l.onBool(paused);
}

void Engine::SetFocused(bool focused) {
  world_->BroadcastFocus(focused);
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l.kind == 1 && l.onBool) l.onBool(focused);
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before anyone is told, so a nested Quit returns at once.
  quitRequested_ = true;
  world_->BroadcastQuit();
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l.kind == 2 && l.onQuit) l.onQuit();
}

void FrameRunner::Run(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Engine::Get().Step(delta);
}

void FrameRunner::RunSeconds(float seconds, float delta) {
  // Rounds up to whole frames, but the small allowance keeps a quotient just above 60 from
  // becoming 61; 2.5 becomes 3.
  const int frames = int(std::ceil(seconds / delta - 1e-4));
  Run(frames, delta);
}

bool FrameRunner::RunUntil(const std::function<bool()>& condition, int maxFrames, float delta) {
  for (int i = 0; i < maxFrames; ++i) {
    Engine::Get().Step(delta);
    if (condition()) return true;
  }
  // With maxFrames at 0 this is the only check made.
  return condition();
}

}  // namespace eng
