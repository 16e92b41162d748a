#include "platform/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace platform {

void Haptics::Init() {
  if (initialized_) return;
  initialized_ = true;
  eng::Log::Info("Vibration ready (desktop: pulses are logged)", "Haptics");
}

void Haptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  pulses_.push_back(milliseconds);
  eng::Log::Info("Vibrate " + std::to_string(milliseconds) + " ms", "Haptics");
  if (listener_) listener_(milliseconds);
}

void Haptics::Reset() { pulses_.clear(); }

}  // namespace platform
