/*
 * Forwards the static App calls to one persistent GlobalComponent, which holds the callback lists
 * and takes the routines and delays. The host reference and the data store sit together in one
 * function-local state. Calls that add a callback, start work or switch exception handling go
 * through RequireHost, which logs when there is no host; removals, stops and the bulk delay calls
 * ask Host directly and quietly do nothing without one. A custom store has to be installed before
 * Init, because Init starts whichever store is current.
 */
#include "framework/host/App.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vantor {
namespace {

struct HostState {
  eng::Ref<GlobalComponent> host;
  std::shared_ptr<AppDataStore> store = std::make_shared<MemoryDataStore>();
};

HostState& State() {
  static HostState state;
  return state;
}

GlobalComponent* RequireHost(const char* operation) {
  GlobalComponent* host = App::Host();
  if (!host) eng::Log::Error(std::string("App.") + operation + ": the host does not exist yet (call App::Init first)");
  return host;
}

// A value matching none of the cases, such as one cast from an integer, falls out of the switch
// and gives null, which makes the callers skip the list.
CallbackList<>* ListOf(GlobalComponent& host, UpdateMode mode, const char* operation) {
  switch (mode) {
    case UpdateMode::Frame: return &host.OnFrame;
    case UpdateMode::FixedStep: return &host.OnFixedStep;
    case UpdateMode::LateFrame: return &host.OnLateFrame;
  }
  eng::Log::Error(std::string("App.") + operation + ": the argument \"mode\" is out of range: " +
                  std::to_string(int(mode)));
  return nullptr;
}

}  // namespace

void App::Init() {
  // While a host exists a repeated call stops here, so it neither creates a second object nor
  // starts the store again.
  if (Host()) return;
  eng::World& world = eng::GetWorld();
  eng::Object& object = world.CreateObject("App");
  GlobalComponent& host = object.AddComponent<GlobalComponent>();
  world.KeepAcrossScenes(object);
  Init(host);
}

void App::Init(GlobalComponent& globalComponent) {
  // The order matters: the host is set first, so a store that calls back into App while starting
  // finds it. The timestamp comes last, because HasKey must see the loaded values, or an earlier
  // first-open moment would be overwritten.
  State().host = eng::Ref<GlobalComponent>(&globalComponent);
  DataStore().Init();
  SetAppFirstOpenTimestamp();
}

GlobalComponent* App::Host() { return State().host.Get(); }

void App::SetDataStore(std::shared_ptr<AppDataStore> store) {
  // Values are not carried over from the replaced store, and a reference taken earlier from
  // DataStore() does not keep that store alive.
  State().store = store ? std::move(store) : std::make_shared<MemoryDataStore>();
}

AppDataStore& App::DataStore() { return *State().store; }

void App::SetAppFirstOpenTimestamp() {
  if (!DataStore().HasKey(kFirstOpenKey)) DataStore().SaveDateTime(kFirstOpenKey, eng::DateTime::Now());
}

eng::DateTime App::GetAppFirstOpenTimestamp() {
  // The fallback also covers a key whose value cannot be read as a date-time.
  // SetAppFirstOpenTimestamp leaves such a key alone because HasKey is true, so the epoch is
  // answered until the value is saved anew.
  return DataStore().LoadDateTime(kFirstOpenKey).value_or(UnixEpoch());
}

float App::DeltaTime(TimeMode mode) {
  return mode == TimeMode::Unscaled ? eng::Time::UnscaledDeltaTime() : eng::Time::DeltaTime();
}

void App::AddListener(UpdateMode mode, const void* key, std::function<void()> action) {
  if (auto* host = RequireHost("AddListener"))
    if (auto* list = ListOf(*host, mode, "AddListener")) list->Add(key, std::move(action));
}

// Takes back only the latest entry of the key, so a listener added twice needs two removals; the
// pause, focus and quit versions drop all entries of the key.
void App::RemoveListener(UpdateMode mode, const void* key) {
  if (auto* host = Host())
    if (auto* list = ListOf(*host, mode, "RemoveListener")) list->Remove(key);
}

void App::AddPauseCallback(const void* key, std::function<void(bool)> callback) {
  // AddOnce removes what the key holds before adding, so a second call replaces the first
  // callback, and an empty one just removes it.
  if (auto* host = RequireHost("AddPauseCallback")) host->OnGamePause.AddOnce(key, std::move(callback));
}

void App::RemovePauseCallback(const void* key) {
  if (auto* host = Host()) host->OnGamePause.RemoveAll(key);
}

void App::AddFocusCallback(const void* key, std::function<void(bool)> callback) {
  if (auto* host = RequireHost("AddFocusCallback")) host->OnGameFocus.AddOnce(key, std::move(callback));
}

void App::RemoveFocusCallback(const void* key) {
  if (auto* host = Host()) host->OnGameFocus.RemoveAll(key);
}

void App::AddQuitCallback(const void* key, std::function<void()> callback) {
  if (auto* host = RequireHost("AddQuitCallback")) host->OnGameQuit.AddOnce(key, std::move(callback));
}

void App::RemoveQuitCallback(const void* key) {
  if (auto* host = Host()) host->OnGameQuit.RemoveAll(key);
}

AsyncProcessHandle App::StartRoutine(eng::Routine routine) {
  // An invalid routine goes on as an empty ReportingRoutine, so both overloads share the check for
  // the host.
  if (!routine.IsValid()) return StartRoutine(GlobalComponent::ReportingRoutine{});
  // Shared so that the factory can be copied; it hands the routine over once.
  auto held = std::make_shared<eng::Routine>(std::move(routine));
  return StartRoutine([held](std::any&) { return std::move(*held); });
}

AsyncProcessHandle App::StartRoutine(GlobalComponent::ReportingRoutine routine) {
  auto* host = RequireHost("StartRoutine");
  if (!host) {
    AsyncProcessHandle refused;
    // Ending the handle before it is returned lets a routine that awaits it go on instead of
    // waiting forever. OnTerminate has already been raised by then, so callers should check
    // IsTerminated or HasError.
    refused.Error(std::make_exception_ptr(std::logic_error("the host does not exist yet")));
    return refused;
  }
  return host->StartReportedRoutine(std::move(routine));
}

void App::StopRoutine(const AsyncProcessHandle& handle) {
  if (auto* host = Host()) host->StopReportedRoutine(handle);
}

void App::DisableThrowException() {
  if (auto* host = RequireHost("DisableThrowException")) host->ThrowException = false;
}

void App::EnableThrowException() {
  if (auto* host = RequireHost("EnableThrowException")) host->ThrowException = true;
}

void App::EnableEngineDebugLog(bool enabled) { eng::Log::SetConsoleEnabled(enabled); }

std::shared_ptr<DelayHandle> App::Register(std::shared_ptr<DelayHandle> handle) {
  // Both Delay overloads end here, hence the public name in the log; the handle is returned either
  // way, so callers never get null.
  if (auto* host = RequireHost("Delay")) host->RegisterDelayHandle(handle);
  return handle;
}

std::shared_ptr<DelayHandle> App::Delay(float duration, std::function<void()> onComplete,
                                        std::function<void(float)> onUpdate, bool isLooped, bool useRealTime) {
  return Register(
      std::make_shared<DelayHandle>(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime));
}

std::shared_ptr<DelayHandle> App::Delay(const eng::Component& target, float duration,
                                        std::function<void()> onComplete, std::function<void(float)> onUpdate,
                                        bool isLooped, bool useRealTime) {
  return Register(std::make_shared<DelayHandle>(duration, std::move(onComplete), std::move(onUpdate), isLooped,
                                                useRealTime, &target));
}

void App::CancelDelay(const std::shared_ptr<DelayHandle>& handle) {
  if (handle) handle->Cancel();
}

void App::PauseDelay(const std::shared_ptr<DelayHandle>& handle) {
  if (handle) handle->Pause();
}

void App::ResumeDelay(const std::shared_ptr<DelayHandle>& handle) {
  if (handle) handle->Resume();
}

void App::CancelAllDelay() {
  if (auto* host = Host()) host->CancelAllDelays();
}

void App::PauseAllDelay() {
  if (auto* host = Host()) host->PauseAllDelays();
}

void App::ResumeAllDelay() {
  if (auto* host = Host()) host->ResumeAllDelays();
}

}  // namespace Vantor
