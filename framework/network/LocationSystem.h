#pragma once
// Finds the player's country once per run through an IP geolocation lookup and keeps its
// two-letter code, in lower case, for the rest of the program. The result is not stored between
// runs.
//
//   Vantor::LocationSystem::GetLocation();        // once, after the first scene has loaded
//   if (Vantor::LocationSystem::IsGetLocationSuccess()) Use(Vantor::LocationSystem::CountryCode());
//
// The lookup waits a moment, then asks up to five times, waiting 5, 10, 15, 20 and 25 seconds
// after the first to fifth failure (real time: a paused game does not hold it up). It asks the
// installed location service (platform::LocationService: the services file's https address, else
// the local stand-in), or `settings.lookupUrl` when that is set. A request that fails is tried
// again; an answer that arrives but holds no readable country ends the lookup with an error in
// the log. IsGetLocationSuccess turns true only once a country code was read.
#include <chrono>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Web.h"

namespace Vantor {

// The lookup's waits and address; tests shorten the waits.
struct LocationSettings {
  float firstWaitSeconds = 1;
  // The wait after the n-th failure is n times this.
  float retryStepSeconds = 5;
  int maxAttempts = 5;
  std::chrono::milliseconds timeout = eng::Web::kDefaultTimeout;
  // An address asked in place of the installed location service; empty: the service answers.
  std::string lookupUrl{};
};

class LocationSystem {
 public:
  static inline LocationSettings settings{};

  // Starts the lookup; only the first call of a process does anything.
  static void GetLocation();

  // The lower-case country code; empty until a lookup succeeded.
  static const std::string& CountryCode() { return countryCode; }
  static bool IsGetLocationSuccess() { return isGetLocationSuccess; }
  static bool IsRunning() { return routine.IsRunning(); }

  // Stops a running lookup and forgets its result and the settings, as in a fresh process.
  static void Reset();

 private:
  static eng::Routine Lookup();
  static void Fetch(eng::WebCallback onDone);
  // Reads the country out of an answer that arrived; an answer without one is logged.
  static void Accept(const std::string& body);

  static inline std::string countryCode{};
  static inline bool isGetLocationSuccess = false;
  static inline bool started = false;
  static inline eng::RoutineHandle routine{};
};

}  // namespace Vantor
