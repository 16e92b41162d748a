#pragma once
// The device vibrator. Main thread.

namespace platform {

class HapticsService {
 public:
  virtual ~HapticsService() = default;

  // Prepares the vibrator; calling it again does nothing.
  virtual void Prepare() = 0;
  virtual bool IsPrepared() = 0;
  // One pulse of the given length (the game uses a short and a long one).
  virtual void Pulse(int milliseconds) = 0;
};

}  // namespace platform
