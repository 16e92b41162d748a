/*
 * Looks up the installed haptics service anew on each call, keeping no pointer to it between
 * calls.
 */
#include "platform/Haptics.h"

#include "platform/Services.h"

namespace platform {

void Haptics::Init() {
  auto haptics = Services::Current().haptics;
  haptics->Prepare();
}

bool Haptics::IsInitialized() {
  auto haptics = Services::Current().haptics;
  return haptics->IsPrepared();
}

void Haptics::Vibrate(int milliseconds) {
  // A zero or negative length reaches neither the service nor the listener.
  if (milliseconds <= 0) return;
  auto haptics = Services::Current().haptics;
  haptics->Pulse(milliseconds);
  if (listener_) listener_(milliseconds);
}

}  // namespace platform
