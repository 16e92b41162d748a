#pragma once
// A signal with any number of listeners: each Subscribe answers a handle that Unsubscribe takes
// back, and Raise calls the listeners in subscription order. The list may change while it is
// being raised: a listener removed during a raise is not called any more, one added waits for
// the next raise. A listener that throws is logged and the others are still called.
//
// Components that listen for as long as they live keep a Subscription, which unsubscribes when
// it goes out of scope (or is reset), so a destroyed listener is never called.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

using SignalHandle = uint64_t;

namespace detail {
// One counter for every signal of the process, so a stale handle never names another listener.
inline SignalHandle NextSignalHandle() {
  static SignalHandle next = 1;
  return next++;
}
}  // namespace detail

// Removes one listener when it goes out of scope; movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) unsubscribe();
  }
  bool Active() const { return unsubscribe_ != nullptr; }

 private:
  std::function<void()> unsubscribe_;
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  // Listeners never follow a copy; a move takes them along (the holder of a value that is
  // renewed moves its signal), and the moved-from signal starts empty.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
  Signal& operator=(Signal&& other) noexcept {
    if (this != &other) {
      state_->alive = false;
      state_ = std::exchange(other.state_, std::make_shared<State>());
    }
    return *this;
  }
  ~Signal() {
    // Subscriptions that outlive the signal find it gone and do nothing.
    if (state_) state_->alive = false;
  }

  // Adds a listener; an empty one is not added (handle 0).
  SignalHandle Subscribe(Listener listener) {
    if (!listener) return 0;
    const SignalHandle handle = detail::NextSignalHandle();
    state_->slots.push_back(std::make_shared<Slot>(Slot{handle, std::move(listener), true}));
    return handle;
  }

  // Adds a listener that is removed when the returned subscription ends.
  [[nodiscard]] Subscription Connect(Listener listener) {
    const SignalHandle handle = Subscribe(std::move(listener));
    if (handle == 0) return {};
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, handle] {
      if (auto state = weak.lock(); state && state->alive) Remove(*state, handle);
    });
  }

  void Unsubscribe(SignalHandle handle) { Remove(*state_, handle); }
  void Clear() {
    for (auto& slot : state_->slots) slot->live = false;
    state_->slots.clear();
  }
  size_t Count() const { return state_->slots.size(); }
  bool Empty() const { return state_->slots.empty(); }

  void Raise(Args... args) const {
    const auto snapshot = state_->slots;  // listeners may change the list
    for (const auto& slot : snapshot) {
      if (!slot->live) continue;
      try {
        slot->listener(args...);
      } catch (const std::exception& error) {
        Log::Error(std::string("A signal listener failed: ") + error.what());
      } catch (...) {
        Log::Error("A signal listener failed with an unknown exception");
      }
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Slot {
    SignalHandle handle;
    Listener listener;
    bool live;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    bool alive = true;
  };

  static void Remove(State& state, SignalHandle handle) {
    std::erase_if(state.slots, [handle](const std::shared_ptr<Slot>& slot) {
      if (slot->handle != handle) return false;
      slot->live = false;
      return true;
    });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
