#pragma once
// The player's country, from an IP geolocation lookup. Main thread.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Web.h"

namespace platform {

// Two ASCII letters, in any case.
bool IsCountryCode(std::string_view code);

// What a geolocation answer says: a JSON object whose "country" holds a two-letter code. The
// code comes back in lower case; an answer without one comes back as the fault, naming the
// field ("country: expected a two-letter country code, got \"VNM\"").
struct CountryAnswer {
  std::optional<std::string> country;
  std::string error;  // empty when country is set
};
CountryAnswer ReadCountryAnswer(std::string_view body);

class LocationService {
 public:
  virtual ~LocationService() = default;

  // One lookup: the two-letter country code in lower case, or nullopt when it is unknown
  // (no answer, unreadable answer). onDone is called once, possibly in a later frame.
  virtual void LookupCountry(std::function<void(std::optional<std::string> countryCode)> onDone) = 0;
  // Asks the geolocation service and hands back its answer as it came (a JSON object with a
  // "country" field when it worked), for callers that read it themselves. onDone is called once
  // on the main thread, in a later frame. A service without a lookup answers as an unreachable
  // one would.
  virtual void FetchCountry(std::chrono::milliseconds timeout, eng::WebCallback onDone);
};

}  // namespace platform
