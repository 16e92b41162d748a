#pragma once
// The remote-configuration backend: in-app defaults, fetch and activation, and values by key.
// Main thread.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// Where a value came from: Static when the key is neither on the server nor among the
// registered defaults (its text is then empty); Cached when it is the server's value kept from
// an earlier run, answered until this run's first fetch is activated.
enum class RemoteValueSource { Static, Remote, Default, Cached };

struct RemoteValue {
  std::string text;
  RemoteValueSource source = RemoteValueSource::Static;
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailure { None, Invalid, Throttled, Error };

struct FetchInfo {
  FetchStatus status = FetchStatus::Pending;
  FetchFailure failure = FetchFailure::None;
  std::string throttledUntil;  // date-time text, when throttled
  std::string lastFetchTime;   // date-time text of the last successful fetch
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Asks the server for fresh values (cache expiration zero); onDone reports the fetch outcome.
  virtual void Fetch(std::function<void(const FetchInfo&)> onDone) = 0;
  // Makes the fetched values the ones Value answers.
  virtual void Activate(std::function<void()> onDone) = 0;
  // The value of `key`, or nullopt when the service cannot be read at all (not started,
  // unavailable): callers then use their own fallback.
  virtual std::optional<RemoteValue> Value(const std::string& key) = 0;
  virtual FetchInfo LastFetch() = 0;
};

}  // namespace platform
