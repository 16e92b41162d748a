#pragma once
// Internet reachability: what the system reports at once, and a probe that tells a working
// connection from none and from a captive portal. Main thread.
#include <chrono>
#include <functional>

#include "engine/core/Web.h"

namespace platform {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// Same values as the framework's network status.
enum class NetworkStatus { PendingCheck = 0, NoDnsConnection = 1, WalledGarden = 2, Connected = 3 };

// The two kinds of probe a connection check may fetch.
enum class ProbeKind {
  NoContent,   // answers HTTP 204 with an empty body when the internet is reachable
  PortalPage,  // a captive-portal detection page showing kPortalSuccessPage when reachable
};

// What a captive-portal detection page shows when no portal is in the way.
inline constexpr const char* kPortalSuccessPage = "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>";

class NetworkCheck {
 public:
  virtual ~NetworkCheck() = default;

  virtual Reachability CurrentReachability() = 0;
  // Fetches the connectivity probe; onDone is called once with the outcome, possibly in a later frame.
  virtual void Probe(std::function<void(NetworkStatus)> onDone) = 0;
  // Fetches the probe of that kind and hands back its answer as it came, for callers that
  // apply their own test to it. onDone is called once on the main thread, in a later frame.
  // A service without probes answers as a device without a connection would.
  virtual void FetchProbe(ProbeKind kind, std::chrono::milliseconds timeout, eng::WebCallback onDone);
};

}  // namespace platform
