#pragma once
// Local stand-in for the device vibrator. On a desktop there is nothing to shake: each pulse is
// written to the log and counted, so tests and players can see it happened.
#include <functional>
#include <vector>

namespace platform {

class Haptics {
 public:
  static constexpr int kShortPulseMs = 50;
  static constexpr int kLongPulseMs = 100;

  static void Init();
  static bool IsInitialized() { return initialized_; }
  static void Vibrate(int milliseconds);

  // Pulses requested since the last Reset (newest last).
  static const std::vector<int>& Pulses() { return pulses_; }
  static void Reset();
  // Behaviour: a listener sees each pulse (a window front end may shake the view).
  static void SetListener(std::function<void(int milliseconds)> listener) { listener_ = std::move(listener); }

 private:
  static inline bool initialized_ = false;
  static inline std::vector<int> pulses_;
  static inline std::function<void(int)> listener_;
};

}  // namespace platform
