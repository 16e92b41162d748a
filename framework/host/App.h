#pragma once
// The framework's one door to its persistent host. Through App a caller subscribes to the
// per-frame phases and to pause, focus and quit; starts routines with a handle; hands work from
// any thread to the main thread; schedules delayed and repeating calls; reads the moment the game
// was first opened on this device.
//
// App::Init runs once at start-up, before the first scene: it creates the hidden persistent
// object "App" with its GlobalComponent, starts the data store and records the first-open time.
// Everything here runs on the main thread except RunOnMainThread and the ToMainThread wrappers.
// An operation that needs the host before Init logs an error and does nothing.
//
// Callbacks are added under a key (usually the caller's `this`) and taken back by it: adding a
// frame listener twice registers it twice, while a pause, focus or quit callback is registered
// at most once per key.
#include <any>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/host/AppDataStore.h"
#include "framework/host/AsyncProcessHandle.h"
#include "framework/host/DelayHandle.h"
#include "framework/host/GlobalComponent.h"

namespace Vantor {

class App {
 public:
  // The store key of the first-open moment.
  static constexpr const char* kFirstOpenKey = "first_open_timestamp";

  // Creates the host once per engine (a fresh engine after a reset gets a fresh host).
  static void Init();
  // Takes `globalComponent` as the host, starts the data store, records the first-open moment.
  static void Init(GlobalComponent& globalComponent);
  // The host, or nullptr before Init.
  static GlobalComponent* Host();
  static bool IsInitialized() { return Host() != nullptr; }

  // The binary data store the host starts and keeps the first-open moment in; set it before
  // Init. Null restores the in-memory default.
  static void SetDataStore(std::shared_ptr<AppDataStore> store);
  static AppDataStore& DataStore();

  static eng::DateTime UnixEpoch() { return eng::DateTime::UnixEpoch(); }
  // Saves the current local date-time under "first_open_timestamp" unless a value is there.
  static void SetAppFirstOpenTimestamp();
  // The stored first-open moment, or UnixEpoch when there is none.
  static eng::DateTime GetAppFirstOpenTimestamp();

  static float DeltaTime(TimeMode mode = TimeMode::Normal);

  // A mode outside UpdateMode is an error naming "mode", and nothing changes.
  static void AddListener(UpdateMode mode, const void* key, std::function<void()> action);
  static void RemoveListener(UpdateMode mode, const void* key);
  static void AddPauseCallback(const void* key, std::function<void(bool)> callback);
  static void RemovePauseCallback(const void* key);
  static void AddFocusCallback(const void* key, std::function<void(bool)> callback);
  static void RemoveFocusCallback(const void* key);
  static void AddQuitCallback(const void* key, std::function<void()> callback);
  static void RemoveQuitCallback(const void* key);

  // Runs an engine routine on the host and answers its handle; the handle's result stays empty.
  static AsyncProcessHandle StartRoutine(eng::Routine routine);
  // The same for a routine that reports a value through its `result` argument, e.g.
  //   App::StartRoutine([](std::any& result) -> eng::Routine { co_await ...; result = 3; });
  static AsyncProcessHandle StartRoutine(GlobalComponent::ReportingRoutine routine);
  static void StopRoutine(const AsyncProcessHandle& handle);
  // Whether routines started from now on pass their exception on to the engine's runner.
  static void DisableThrowException();
  static void EnableThrowException();

  // Queues the action for the main thread (the engine's queue, drained once per frame after
  // the frame callbacks and the delays). Callable from any thread.
  static void RunOnMainThread(std::function<void()> action) { eng::MainThread::Post(std::move(action)); }
  // A wrapper that, called on any thread, queues a call of `action` with copies of the arguments
  // it was given. An empty action gives a wrapper that does nothing. The argument types are named:
  //   auto onReply = App::ToMainThread<std::string, int>([](const std::string& s, int n) { ... });
  template <class... Args>
  static std::function<void(Args...)> ToMainThread(std::type_identity_t<std::function<void(Args...)>> action) {
    if (!action) return DoNothing<Args...>();
    // Shared, not copied per call: the queueing threads never copy what the action captured.
    auto shared = std::make_shared<const std::function<void(Args...)>>(std::move(action));
    return [shared](Args... args) {
      eng::MainThread::Post([shared, ... copies = std::decay_t<Args>(args)]() mutable { (*shared)(copies...); });
    };
  }

  // Switches the engine's own log output on or off.
  static void EnableEngineDebugLog(bool enabled);

  // Delays (DelayHandle.h). The handle takes part from the next frame on. With a `target`, the
  // delay ends silently once that component is destroyed. Without a host: an error, and a handle
  // that never runs.
  static std::shared_ptr<DelayHandle> Delay(float duration, std::function<void()> onComplete,
                                            std::function<void(float)> onUpdate = {}, bool isLooped = false,
                                            bool useRealTime = false);
  static std::shared_ptr<DelayHandle> Delay(const eng::Component& target, float duration,
                                            std::function<void()> onComplete, std::function<void(float)> onUpdate = {},
                                            bool isLooped = false, bool useRealTime = false);
  // Each ignores a null handle.
  static void CancelDelay(const std::shared_ptr<DelayHandle>& handle);
  static void PauseDelay(const std::shared_ptr<DelayHandle>& handle);
  static void ResumeDelay(const std::shared_ptr<DelayHandle>& handle);
  static void CancelAllDelay();
  static void PauseAllDelay();
  static void ResumeAllDelay();

 private:
  template <class... Args>
  static const std::function<void(Args...)>& DoNothing() {
    static const std::function<void(Args...)> nothing = [](Args...) {};
    return nothing;
  }
  static std::shared_ptr<DelayHandle> Register(std::shared_ptr<DelayHandle> handle);
};

}  // namespace Vantor
