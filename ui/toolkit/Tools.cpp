#include "ui/toolkit/Tools.h"

#include <cmath>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace lib::tarn {
namespace {

struct Timer {
  uint64_t id;
  double due;  // unscaled seconds since start
  std::function<void()> callback;
};

struct TimerState {
  std::vector<Timer> timers;
  uint64_t nextId = 1;
  // Lives inside the engine's hook; expires when the engine is reset.
  std::weak_ptr<int> installed;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

void RunDueTimers() {
  auto& state = Timers();
  // Collect first: a callback may schedule or cancel timers.
  constexpr double kEpsilon = 1e-6;  // the same slack the frame routines allow
  const double now = eng::Time::UnscaledTime() + kEpsilon;
  std::vector<Timer> due;
  auto firstLater = std::stable_partition(state.timers.begin(), state.timers.end(),
                                          [now](const Timer& t) { return t.due <= now; });
  due.assign(std::make_move_iterator(state.timers.begin()), std::make_move_iterator(firstLater));
  state.timers.erase(state.timers.begin(), firstLater);
  for (auto& timer : due)
    if (timer.callback) timer.callback();
}

void EnsureTimerHook() {
  auto& state = Timers();
  if (!state.installed.expired()) return;
  // A fresh engine: timers of the old one belong to a world that is gone.
  state.timers.clear();
  auto token = std::make_shared<int>(0);
  state.installed = token;
  eng::Engine::Get().AddHook(eng::LoopPoint::PreInitialization, [token] { RunDueTimers(); });
}

struct ThrottledButton {
  uint64_t serial;
  eng::Ref<const eng::Component> button;
};

struct ThrottleState {
  std::vector<ThrottledButton> buttons;
  uint64_t nextSerial = 1;
};

ThrottleState& Throttle() {
  static ThrottleState state;
  return state;
}

void ForgetGoneButtons() {
  std::erase_if(Throttle().buttons, [](const ThrottledButton& entry) { return entry.button.IsGone(); });
}

}  // namespace

int64_t Tools::ToWholeMilliseconds(float seconds) {
  if (!(seconds > 0)) return 0;
  // Whole milliseconds, cut down; a thousandth of a millisecond of slack absorbs the binary
  // rounding of decimal delays, so 0.7 s is 700 ms and not 699 on any compiler.
  const double milliseconds = std::floor(double(seconds) * 1000.0 + 1e-3);
  constexpr double kLongest = 9.0e15;  // keeps the conversion defined for absurd delays
  return milliseconds >= kLongest ? int64_t(kLongest) : int64_t(milliseconds);
}

uint64_t Tools::DelayCallBack(float seconds, std::function<void()> callback) {
  EnsureTimerHook();
  auto& state = Timers();
  const uint64_t id = state.nextId++;
  const double due = eng::Time::UnscaledTime() + double(ToWholeMilliseconds(seconds)) / 1000.0;
  state.timers.push_back({id, due, std::move(callback)});
  return id;
}

void Tools::CancelDelayCallBack(uint64_t id) {
  std::erase_if(Timers().timers, [id](const Timer& t) { return t.id == id; });
}

size_t Tools::PendingDelayCallBacks() {
  EnsureTimerHook();
  return Timers().timers.size();
}

bool Tools::IsThrottled(const eng::Component& button) {
  ForgetGoneButtons();
  const auto& list = Throttle().buttons;
  return std::any_of(list.begin(), list.end(), [&](const ThrottledButton& e) { return e.button.Get() == &button; });
}

bool Tools::CanClick(const eng::Component& button, float delay) {
  if (IsThrottled(button)) {
    eng::Log::Info("Click chậm thôi: " + button.GetObject().Name());
    return false;
  }
  auto& state = Throttle();
  const uint64_t serial = state.nextSerial++;
  state.buttons.push_back({serial, eng::Ref<const eng::Component>(&button)});
  DelayCallBack(delay, [serial] {
    std::erase_if(Throttle().buttons, [serial](const ThrottledButton& e) { return e.serial == serial; });
  });
  return true;
}

}  // namespace lib::tarn
