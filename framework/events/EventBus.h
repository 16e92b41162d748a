#pragma once
// A typed publish/subscribe bus, one per event type, main thread only:
//
//   EventBinding<LevelWon> onWon = [this](const LevelWon& ev) { ShowWin(ev.level); };
//   EventBus<LevelWon>::Raise({.level = 3});          // calls onWon
//   EventBus<LevelWon>::AddCallback([] { ... });      // once, on the next raise
//   LevelWon ev = co_await EventBus<LevelWon>::GetAwaiter();   // inside an eng::Routine
//
// Subscribers are bindings (long-lived, switched on and off with SetListen) and one-shot
// callbacks. The bus keeps its bindings in a dense array (64 slots at first, doubled when full)
// so a raise walks plain memory: registering appends, unregistering moves the last binding into
// the freed slot. A raise calls the bindings in slot order, then the one-shot callbacks, then
// drops those.
//
// Changes during a raise: a binding registered in a raise is called in it; a binding removed
// (or destroyed) in a raise is not called afterwards in it, and none of the others is skipped
// or called twice, because its slot is only marked empty until the outermost raise ends and the
// array is packed then. A one-shot callback added in a raise is called in that raise.
// A subscriber that throws is logged and the others are still called.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "framework/events/EventBusRegistry.h"
#include "framework/events/IEvent.h"

namespace Vantor {

template <EventType T>
class EventBus;
class EventBusUtility;

// A subscription to the bus of T. It registers with its bus when built and unregisters when
// destroyed; it stays at one address for its whole life, so it can be neither copied nor moved.
//
// Its callbacks: the one it was built with, called directly (a raise allocates nothing for
// it), and any added later with Add, kept in two engine signals (one list taking the event, one
// without it). Each has a handle that Remove takes back.
template <EventType T>
class EventBinding {
 public:
  using Callback = std::function<void(const T&)>;
  using CallbackNoArgs = std::function<void()>;

  // A binding from a callback taking the event or one taking nothing; listening at once.
  template <class F>
    requires std::invocable<F&, const T&>
  EventBinding(F&& onEvent)  // NOLINT: converting on purpose (`EventBinding<E> b = lambda;`)
      : own_(std::make_shared<const Own>(Own{Callback(std::forward<F>(onEvent)), {}})) {
    SetListen(true);
  }
  template <class F>
    requires(std::invocable<F&> && !std::invocable<F&, const T&>)
  EventBinding(F&& onEventNoArgs)  // NOLINT: converting on purpose
      : own_(std::make_shared<const Own>(Own{{}, CallbackNoArgs(std::forward<F>(onEventNoArgs))})) {
    SetListen(true);
  }
  ~EventBinding() { SetListen(false); }
  EventBinding(const EventBinding&) = delete;
  EventBinding& operator=(const EventBinding&) = delete;

  // The handle of the callback the binding was built with.
  eng::SignalHandle OwnHandle() const { return ownHandle_; }
  // More callbacks on the same binding.
  eng::SignalHandle Add(Callback onEvent) { return onEvent_.Subscribe(std::move(onEvent)); }
  eng::SignalHandle Add(CallbackNoArgs onEventNoArgs) { return onEventNoArgs_.Subscribe(std::move(onEventNoArgs)); }
  void Remove(eng::SignalHandle handle) {
    if (handle == ownHandle_) own_.reset();  // a raise calling it holds its own reference
    onEvent_.Unsubscribe(handle);
    onEventNoArgs_.Unsubscribe(handle);
  }
  eng::Signal<const T&>& OnEvent() { return onEvent_; }
  eng::Signal<>& OnEventArgs() { return onEventNoArgs_; }

  bool Listen() const { return listen_; }
  // Registers with (true) or unregisters from (false) the bus; the same value again does nothing.
  void SetListen(bool listen) {
    if (listen == listen_) return;
    if (listen)
      EventBus<T>::Register(*this);
    else
      EventBus<T>::Unregister(*this);
    listen_ = listen;
  }
  bool Registered() const { return internalIndex_ != -1; }
  // The slot in the bus's array, -1 when not registered.
  int InternalIndex() const { return internalIndex_; }

 private:
  friend class EventBus<T>;
  struct Own {
    Callback onEvent;
    CallbackNoArgs onEventNoArgs;
  };

  int internalIndex_ = -1;
  bool listen_ = false;
  std::shared_ptr<const Own> own_;
  eng::SignalHandle ownHandle_ = eng::detail::NextSignalHandle();
  eng::Signal<const T&> onEvent_;
  eng::Signal<> onEventNoArgs_;
};

namespace detail {

// A binding that keeps the first event it receives and then stops listening.
template <EventType T>
struct PooledAwaiter {
  std::optional<T> received;
  EventBinding<T> binding{[this](const T& ev) {
    received = ev;
    binding.SetListen(false);
  }};
};

template <class Fn, class... Args>
void CallLogged(const Fn& fn, const Args&... args) {
  try {
    fn(args...);
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("An event callback failed: ") + error.what());
  } catch (...) {
    eng::Log::Error("An event callback failed with an unknown exception");
  }
}

}  // namespace detail

// The next event of a bus, for a frame routine: `T ev = co_await EventBus<T>::GetAwaiter();`.
// The routine resumes in the first frame after the raise (as every routine wait does). The
// awaiter goes back to its bus's pool once the value is taken or when it is dropped unfinished
// (the routine was stopped).
template <EventType T>
class [[nodiscard]] EventAwaiter {
 public:
  explicit EventAwaiter(std::unique_ptr<detail::PooledAwaiter<T>> awaiter) : awaiter_(std::move(awaiter)) {}
  EventAwaiter(EventAwaiter&&) noexcept = default;
  EventAwaiter& operator=(EventAwaiter&& other) noexcept {
    if (this != &other) {
      Release();
      awaiter_ = std::move(other.awaiter_);
    }
    return *this;
  }
  ~EventAwaiter() { Release(); }

  bool IsCompleted() const { return !awaiter_ || awaiter_->received.has_value(); }

  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(eng::Routine::Handle routine) noexcept {
    // The routine's wait dies with the routine, before this awaiter (held in its frame) does.
    const auto* awaiter = awaiter_.get();
    eng::WaitUntil([awaiter] { return awaiter->received.has_value(); }).await_suspend(routine);
  }
  // The event received (the default value from an awaiter already used up).
  T await_resume() {
    T value = awaiter_ && awaiter_->received ? *awaiter_->received : T{};
    Release();
    return value;
  }

 private:
  void Release() {
    if (awaiter_) EventBus<T>::ReturnToPool(std::move(awaiter_));
  }
  std::unique_ptr<detail::PooledAwaiter<T>> awaiter_;
};

template <EventType T>
class EventBus {
 public:
  static constexpr size_t kInitialCapacity = 64;

  EventBus() = delete;

  // Puts the binding in the next free slot; one already registered is left as it is.
  static void Register(EventBinding<T>& binding) {
    if (binding.internalIndex_ != -1) return;
    EnsureListed();
    State& s = S();
    if (size_t(s.count) == s.bindings.size()) s.bindings.resize(s.bindings.size() * 2);
    s.bindings[size_t(s.count)] = &binding;
    binding.internalIndex_ = s.count;
    ++s.count;
  }

  // Takes the binding out; one that is not registered here is left as it is.
  static void Unregister(EventBinding<T>& binding) {
    if (stateGone_) return;  // process end: the bus went first
    State& s = S();
    const int index = binding.internalIndex_;
    if (index < 0 || index >= s.count || s.bindings[size_t(index)] != &binding) return;
    binding.internalIndex_ = -1;
    if (s.raiseDepth > 0) {
      s.bindings[size_t(index)] = nullptr;  // packed when the raise ends
      ++s.holes;
      return;
    }
    const int last = --s.count;
    s.bindings[size_t(index)] = s.bindings[size_t(last)];
    s.bindings[size_t(last)] = nullptr;
    if (index != last) s.bindings[size_t(index)]->internalIndex_ = index;
  }

  // A callback for the next raise only; an empty one is ignored.
  static void AddCallback(std::function<void(const T&)> callback) {
    if (!callback) return;
    EnsureListed();
    S().callbacks.push_back({std::move(callback), {}});
  }
  static void AddCallback(std::function<void()> callback) {
    if (!callback) return;
    EnsureListed();
    S().callbacks.push_back({{}, std::move(callback)});
  }

  static void Raise(const T& ev = T{}) {
    State& s = S();
    RaiseScope scope(s);
    for (int i = 0; i < s.count; ++i) {  // the count is read again: bindings added now are called
      if (EventBinding<T>* binding = s.bindings[size_t(i)]) Call(s, size_t(i), *binding, ev);
    }
    RunCallbacks(s, ev);
  }

  // An awaiter listening for the next event (see EventAwaiter), from the pool when it has one.
  static EventAwaiter<T> GetAwaiter() {
    State& s = S();
    std::unique_ptr<detail::PooledAwaiter<T>> awaiter;
    if (!s.awaiterPool.empty()) {
      awaiter = std::move(s.awaiterPool.back());
      s.awaiterPool.pop_back();
      awaiter->binding.SetListen(true);
    } else {
      EnsureListed();
      awaiter = std::make_unique<detail::PooledAwaiter<T>>();
    }
    return EventAwaiter<T>(std::move(awaiter));
  }

  static std::string GetDebugInfoString() {
    return "Bindings: " + std::to_string(Count()) + " BufferSize: " + std::to_string(Capacity()) +
           "\nCallbacks: " + std::to_string(PendingCallbacks());
  }
  static int Count() { return S().count - S().holes; }
  static size_t Capacity() { return S().bindings.size(); }
  static size_t PendingCallbacks() { return S().callbacks.size(); }
  static size_t PooledAwaiters() { return S().awaiterPool.size(); }

 private:
  friend class EventBusUtility;
  friend class EventAwaiter<T>;

  struct CallbackRecord {
    std::function<void(const T&)> withEvent;
    std::function<void()> withoutEvent;
  };
  struct State {
    std::vector<EventBinding<T>*> bindings = std::vector<EventBinding<T>*>(kInitialCapacity);
    int count = 0;       // slots in use, marked-empty ones included
    int holes = 0;       // slots emptied during the raise in progress
    int raiseDepth = 0;  // raises in progress (a subscriber may raise again)
    std::vector<CallbackRecord> callbacks;
    std::vector<std::unique_ptr<detail::PooledAwaiter<T>>> awaiterPool;
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { stateGone_ = true; }
  };
  struct RaiseScope {
    State& s;
    explicit RaiseScope(State& state) : s(state) { ++s.raiseDepth; }
    ~RaiseScope() {
      if (--s.raiseDepth == 0 && s.holes > 0) Pack(s);
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
  };

  static State& S() {
    static State state;
    return state;
  }

  // The bus joins EventBusUtility's list the first time anything subscribes to it.
  static void EnsureListed() {
    static const bool listed = (detail::RegisterEventBus(typeid(T), detail::ReadableTypeName(typeid(T)), &Clear), true);
    (void)listed;
  }

  // Fills the slots emptied during a raise with the last bindings, as Unregister would have.
  static void Pack(State& s) {
    int i = 0;
    while (i < s.count) {
      if (s.bindings[size_t(i)]) {
        ++i;
        continue;
      }
      const int last = --s.count;
      s.bindings[size_t(i)] = std::exchange(s.bindings[size_t(last)], nullptr);
      if (s.bindings[size_t(i)]) s.bindings[size_t(i)]->internalIndex_ = i;
    }
    s.holes = 0;
  }

  // A callback may remove or destroy its binding: each step checks that the slot still holds it.
  static void Call(const State& s, size_t slot, EventBinding<T>& binding, const T& ev) {
    if (const auto own = binding.own_) {  // a copy keeps the callback alive while it runs
      if (own->onEvent) detail::CallLogged(own->onEvent, ev);
      if (own->onEventNoArgs && s.bindings[slot] == &binding) detail::CallLogged(own->onEventNoArgs);
      if (s.bindings[slot] != &binding) return;
    }
    if (!binding.onEvent_.Empty()) binding.onEvent_.Raise(ev);
    if (s.bindings[slot] == &binding && !binding.onEventNoArgs_.Empty()) binding.onEventNoArgs_.Raise();
  }

  static void RunCallbacks(State& s, const T& ev) {
    // Each batch leaves the list before it runs, so a callback that adds another (or raises
    // again) never moves the one running; the ones it adds form the next batch.
    while (!s.callbacks.empty()) {
      std::vector<CallbackRecord> batch;
      batch.swap(s.callbacks);
      for (const CallbackRecord& record : batch) {
        if (record.withEvent) detail::CallLogged(record.withEvent, ev);
        if (record.withoutEvent) detail::CallLogged(record.withoutEvent);
      }
    }
  }

  // Drops every binding and one-shot callback. The dropped bindings are reset (not registered,
  // not listening), so SetListen(true) registers them again.
  static void Clear() {
    State& s = S();
    for (int i = 0; i < s.count; ++i) {
      if (EventBinding<T>* binding = std::exchange(s.bindings[size_t(i)], nullptr)) {
        binding->internalIndex_ = -1;
        binding->listen_ = false;
      }
    }
    s.count = 0;
    s.holes = 0;
    s.callbacks.clear();
  }

  static void ReturnToPool(std::unique_ptr<detail::PooledAwaiter<T>> awaiter) {
    if (stateGone_) return;
    awaiter->binding.SetListen(false);
    awaiter->received.reset();
    S().awaiterPool.push_back(std::move(awaiter));
  }

  static inline bool stateGone_ = false;
};

}  // namespace Vantor
