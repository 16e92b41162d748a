#pragma once
// The process-wide engine: the world, the routine scheduler, loop hooks and the frame step.
//
// One frame (Step), in order:
//   PreTime, time advance, PostTime
//   PreInitialization, PostInitialization
//   PreStartup, Start of components enabled since the last frame, PostStartup
//   for each fixed step due: PreFixedStep, FixedUpdate, PostFixedStep
//   Input (the presentation layer delivers taps here)
//   PreFrame, Update, main-thread hand-over queue, PostFrame
//   frame routines, tweens
//   PreLateFrame, LateUpdate, PostLateFrame
//   Render
//   EndOfFrame, deferred destroys, pending scene load
// The window loop and the deterministic runner both call Step; only the delta differs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace eng {

enum class LoopPoint {
  PreTime,
  PostTime,
  PreInitialization,
  PostInitialization,
  PreStartup,
  PostStartup,
  PreFixedStep,
  PostFixedStep,
  PreFrame,
  PostFrame,
  PreLateFrame,
  PostLateFrame,
  Input,
  Render,
  EndOfFrame,
  Count
};

class Engine {
 public:
  static Engine& Get();
  // Drops the world, routines, tweens, hooks and time: a fresh engine (tests, tools).
  static void Reset();

  World& GetWorld() { return *world_; }
  RoutineScheduler& Routines() { return routines_; }

  int AddHook(LoopPoint point, std::function<void()> hook);
  void RemoveHook(int id);

  void Step(float unscaledSeconds);

  // Application events, forwarded to every active component and to the listeners.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void Quit();
  bool IsPaused() const { return paused_; }
  bool QuitRequested() const { return quitRequested_; }
  int AddPauseListener(std::function<void(bool)> listener);
  int AddFocusListener(std::function<void(bool)> listener);
  int AddQuitListener(std::function<void()> listener);
  void RemoveListener(int id);

 private:
  Engine();
  void RunHooks(LoopPoint point);
  void RunFixedSteps();

  struct Hook {
    int id;
    std::function<void()> fn;
  };
  struct Listener {
    int id;
    std::function<void(bool)> onBool;
    std::function<void()> onQuit;
    int kind;  // 0 pause, 1 focus, 2 quit
  };
  RoutineScheduler routines_;
  std::unique_ptr<World> world_;
  std::vector<Hook> hooks_[size_t(LoopPoint::Count)];
  std::vector<Listener> listeners_;
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
};

inline World& GetWorld() { return Engine::Get().GetWorld(); }

// Steps the real frame loop with a fixed delta on the virtual clock: tests and tools drive the
// game frame by frame through it.
class FrameRunner {
 public:
  static constexpr float kDefaultDelta = 1.0f / 60.0f;
  static void Run(int frames, float delta = kDefaultDelta);
  static void RunSeconds(float seconds, float delta = kDefaultDelta);
  // Steps until the condition holds (checked after each frame); false when maxFrames ran out.
  static bool RunUntil(const std::function<bool()>& condition, int maxFrames, float delta = kDefaultDelta);
};

}  // namespace eng
