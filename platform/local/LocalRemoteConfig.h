#pragma once
// The remote-configuration stand-in: a server made of a template file (the form the
// remote-config service exports) or of an address serving that form, with a settable latency
// and failure share. What the last activated fetch brought is kept in the settings store and
// answered as Cached in the next run until a fetch of that run is activated.
//
//   {"parameters": {"minLevelShowForceAds": {"defaultValue": {"value": "4"}, "valueType": "NUMBER"}},
//    "parameterGroups": {"ads": {"parameters": {...}}}}
//
// Without a source (no template file, no address) there is no server at all: a fetch fails
// and every read is unreadable (nullopt), so callers answer their own fallback, as on a device
// without the service. Main thread; answers always arrive in a later MainThread::Drain.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RemoteConfigService.h"
#include "platform/Services.h"

namespace eng {
class JsonReader;
}

namespace platform {

// The values a template serves, or why it cannot be read at all.
struct RemoteTemplate {
  std::map<std::string, std::string> values;
  // One line per parameter left out ("parameters.x.defaultValue.value: expected a NUMBER, got \"abc\"").
  std::vector<std::string> skipped;
  // Empty when the template was read; else "<name>: <field>: <why>".
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Reads a template. A parameter whose value does not fit its valueType is left out with a
// line in `skipped`, as the service would refuse it; one that asks for the in-app default
// ("useInAppDefault": true) or has no defaultValue is not served. Conditional values are not
// evaluated here. Nothing throws.
RemoteTemplate ParseRemoteTemplate(std::string_view text, const std::string& name);

// The "remote_config" section of the services file into `options`; faults recorded on
// `section`, notes (a refused address) appended to `notes`.
void ReadRemoteConfigSection(const eng::JsonReader& section, LocalServiceOptions& options,
                             std::vector<std::string>& notes);

class LocalRemoteConfig : public RemoteConfigService {
 public:
  // The settings-store key of the values kept from the last activated fetch.
  static constexpr const char* kCacheKey = "platform_remote_config_cache";

  explicit LocalRemoteConfig(LocalRemoteConfigOptions options = {});

  void SetDefaults(const std::map<std::string, std::string>& defaults) override;
  void Fetch(std::function<void(const FetchInfo&)> onDone) override;
  void Activate(std::function<void()> onDone) override;
  std::optional<RemoteValue> Value(const std::string& key) override;
  FetchInfo LastFetch() override;

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared with fetches still in flight
};

}  // namespace platform
