#pragma once
// The player's country, from an IP geolocation lookup. Main thread.
#include <functional>
#include <optional>
#include <string>

namespace platform {

class LocationService {
 public:
  virtual ~LocationService() = default;

  // One lookup: the two-letter country code in lower case, or nullopt when it is unknown
  // (no answer, unreadable answer). onDone is called once, possibly in a later frame.
  virtual void LookupCountry(std::function<void(std::optional<std::string> countryCode)> onDone) = 0;
};

}  // namespace platform
