#pragma once
// Tells whether a usable internet connection exists: fetches a connectivity probe and checks its
// answer, which tells a missing connection from a captive portal (a network that answers every
// address with its own login page).
//
//   Vantor::C::Network::CheckConnection([](Vantor::ENetworkStatus status) { ... });
//
// CheckConnection fetches the probe of the installed network check (platform::NetworkCheck): a
// real https address when the services file names one, else the local stand-in's answer. The
// Check_ routines fetch an address given by the caller. Every check is a frame routine: it asks
// through the engine's web requests and reports on the main thread in a later frame. At most one
// check started through CheckConnection runs at a time; starting one stops the one before, whose
// callback is then never called.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/Web.h"
#include "platform/NetworkCheck.h"

namespace Vantor {

// PendingCheck = 0, NoDnsConnection = 1, WalledGarden = 2, Connected = 3: the service seam's own.
using ENetworkStatus = platform::NetworkStatus;

// Which test a check applies to an answer that arrived.
enum class ENetworkResponseType {
  HttpStatusCode = 0,          // the status equals the expected one
  ResponseContent = 1,         // the trimmed body equals the trimmed expected text
  ResponseContainContent = 2,  // the trimmed body contains the trimmed expected text
};

namespace C {

class Network {
 public:
  using Completed = std::function<void(ENetworkStatus)>;
  // How long a check waits for its answer; a later one reads as no connection.
  static inline std::chrono::milliseconds timeout = eng::Web::kDefaultTimeout;

  // On Apple platforms CheckNetworkiOS, elsewhere CheckNetworkAndroid.
  static void CheckConnection(Completed onCompleted);
  // Stops a check still running, then fetches the probe that answers 204 when online.
  static void CheckNetworkAndroid(Completed onCompleted);
  // Stops a check still running, then fetches the captive-portal detection page.
  static void CheckNetworkiOS(Completed onCompleted);
  // Stops the running check, if any; its callback is then never called.
  static void StopCheckConnection();
  static bool IsChecking();

  static eng::Routine Check_HttpStatusCode(std::string url, long statusCode, Completed onCompleted);
  static eng::Routine Check_ResponseContain(std::string url, std::string expectedContent, Completed onCompleted);
  static eng::Routine Check_ResponseContainContent(std::string url, std::string expectedContent, Completed onCompleted);
  // GETs `url` and applies the test of `responseType`. A type outside the enumeration is an
  // error in the log after the request, and onCompleted is not called.
  static eng::Routine Check(std::string url, ENetworkResponseType responseType, long statusCode,
                            std::string expectedContent, Completed onCompleted);

  // The outcome of one answer: no answer, an HTTP error status or status 0 is NoDnsConnection;
  // else Connected when the test matches, WalledGarden when it does not. nullopt for a type
  // outside the enumeration.
  static std::optional<ENetworkStatus> StatusOf(const eng::WebResponse& answer, ENetworkResponseType responseType,
                                                long statusCode, std::string_view expectedContent);

 private:
  using Fetch = std::function<void(eng::WebCallback)>;
  static eng::Routine CheckAnswer(Fetch fetch, ENetworkResponseType responseType, long statusCode,
                                  std::string expectedContent, Completed onCompleted);
  static void StartKept(platform::ProbeKind probe, ENetworkResponseType responseType, long statusCode,
                        std::string expectedContent, Completed onCompleted);

  static inline eng::RoutineHandle handle{};
  static inline int keptCheck = 0;  // tells the kept check's callback from an older one's
};

}  // namespace C
}  // namespace Vantor
