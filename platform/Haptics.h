#pragma once
// The game's door to the device vibrator: forwards to the haptics service of the installed
// bundle (Services.h). The local stand-in logs and counts each pulse.
#include <functional>

namespace platform {

class Haptics {
 public:
  static constexpr int kShortPulseMs = 50;
  static constexpr int kLongPulseMs = 100;

  static void Init();
  static bool IsInitialized();
  static void Vibrate(int milliseconds);

  // Behaviour: a listener sees each pulse (a window front end may shake the view).
  static void SetListener(std::function<void(int milliseconds)> listener) { listener_ = std::move(listener); }

 private:
  static inline std::function<void(int)> listener_;
};

}  // namespace platform
