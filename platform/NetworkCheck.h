#pragma once
// Internet reachability: what the system reports at once, and a probe that tells a working
// connection from none and from a captive portal. Main thread.
#include <functional>

namespace platform {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// Same values as the framework's network status.
enum class NetworkStatus { PendingCheck = 0, NoDnsConnection = 1, WalledGarden = 2, Connected = 3 };

class NetworkCheck {
 public:
  virtual ~NetworkCheck() = default;

  virtual Reachability CurrentReachability() = 0;
  // Fetches the connectivity probe; onDone is called once with the outcome, possibly in a later frame.
  virtual void Probe(std::function<void(NetworkStatus)> onDone) = 0;
};

}  // namespace platform
