#pragma once
// Process-wide readiness flags, raised by the service start-up (often on a completion thread)
// and polled once per frame: atomic, so either side may be on any thread.
//   Vantor::Static::IsFirebaseReady = true;   if (Vantor::Static::IsRemoteConfigFetch) ...
#include <atomic>

namespace Vantor {

struct Static {
  static inline std::atomic<bool> IsCloudServicesReady{false};  // the online services are initialised
  static inline std::atomic<bool> IsFirebaseReady{false};       // the analytics backend is initialised
  static inline std::atomic<bool> IsRemoteConfigFetch{false};   // the remote configuration was fetched

  // All false again (the process-wide reset, tests).
  static void Reset() {
    IsCloudServicesReady = false;
    IsFirebaseReady = false;
    IsRemoteConfigFetch = false;
  }
};

}  // namespace Vantor
