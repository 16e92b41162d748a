/*
 * Serves configuration values from a template, read from a file or fetched from an address, with
 * the app's defaults behind them. A fetch parses the template into `fetched`, where it waits until
 * Activate moves it into `active` and saves it, so that a later run can start from the values last
 * activated. Value looks in `active` before the defaults. Queued main-thread actions and web
 * callbacks share ownership of the state, so they can finish after the object is gone.
 */
#include "platform/local/LocalRemoteConfig.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/core/Web.h"
#include "platform/ServicesFile.h"

namespace platform {
namespace {

constexpr const char* kContext = "RemoteConfig";
using Clock = std::chrono::steady_clock;

// strtod must consume the whole text: "1e3" passes, while "1.5x" stops at the x and fails. Empty
// text needs its own test, because there the end equals the start.
bool IsNumberText(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Whether `text` is a value of the template's `valueType`; the reason when it is not.
std::optional<std::string> MisfitOfType(const std::string& type, const std::string& text) {
  if (type == "STRING") return std::nullopt;
  if (type == "NUMBER") return IsNumberText(text) ? std::nullopt : std::optional<std::string>("expected a NUMBER");
  if (type == "BOOLEAN")
    return text == "true" || text == "false" ? std::nullopt : std::optional<std::string>("expected a BOOLEAN");
  if (type == "JSON") return eng::ParseJson(text) ? std::nullopt : std::optional<std::string>("expected JSON text");
  return "unknown value type \"" + type + "\"";
}

// One parameter into `out`: its value, nothing (served by the app's own default), or a skip line.
void ReadParameter(const nlohmann::json& value, const std::string& path, const std::string& key, RemoteTemplate& out) {
  // A reader of its own, not one taken from `parameters`, keeps this parameter's faults apart:
  // they cost this one key, while a fault on the root's reader rejects the whole template.
  const eng::JsonReader parameter(value, path);
  if (!parameter.ExpectObject()) {
    out.skipped.push_back(parameter.Error());
    return;
  }
  std::string type = "STRING";  // older exports carry no valueType
  parameter.Read("valueType", type);
  const eng::JsonReader defaultValue = parameter.Field("defaultValue");
  bool useInAppDefault = false;
  std::optional<std::string> text;
  if (defaultValue.Present() && defaultValue.ExpectObject() && defaultValue.Read("useInAppDefault", useInAppDefault) &&
      !useInAppDefault)
    text = defaultValue.Field("value").String();
  // The misfit is recorded as a fault on the value's field, so the Ok test below turns it into a
  // skip line.
  if (text)
    if (auto misfit = MisfitOfType(type, *text)) defaultValue.Field("value").Fail(*misfit + ", got \"" + *text + "\"");
  if (!parameter.Ok()) {
    out.skipped.push_back(parameter.Error());
    return;
  }
  // A key met twice keeps its last value. Groups are read after the top-level parameters, so a
  // group's value replaces a top-level one.
  if (text) out.values[key] = *text;
}

void ReadParameters(const eng::JsonReader& parameters, RemoteTemplate& out) {
  if (!parameters.Present() || !parameters.ExpectObject()) return;
  for (const auto& [key, value] : parameters.Value()->items())
    ReadParameter(value, eng::JsonFieldPath(parameters.Path(), key), key, out);
}

// The error_code overload keeps a bad path from throwing. Anything but a regular file, a directory
// for instance, leaves the stream closed and `ok` false. An empty file still counts as read and
// fails later, in parsing.
std::string ReadWholeFile(const std::string& path, bool& ok) {
  std::error_code fault;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, fault)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  ok = in.is_open() && in.good();
  return text.str();
}

// Works on a copy of the last result and changes only status and failure, so the time of an
// earlier success survives a failed fetch.
FetchInfo Failed(FetchInfo last) {
  last.status = FetchStatus::Failure;
  last.failure = FetchFailure::Error;
  return last;
}

// Runs `action` in the first MainThread::Drain once `delay` of real time has passed.
void AfterRealTime(std::chrono::milliseconds delay, std::function<void()> action) {
  // Until `due`, each run posts a copy of itself again, so waiting blocks neither the main thread
  // nor another one. The steady clock keeps changes of the system time from stretching or cutting
  // the delay.
  struct Waiter {
    Clock::time_point due;
    std::function<void()> action;
    void operator()() const {
      if (Clock::now() >= due) return action();
      eng::MainThread::Post(*this);
    }
  };
  eng::MainThread::Post(Waiter{Clock::now() + delay, std::move(action)});
}

}  // namespace

// Faults have two levels: text that does not parse, or a wrong structure, sets `error` and yields
// no values, while a bad single parameter only adds a line to `skipped`. With one NUMBER of "abc"
// among ten parameters, the other nine are still served.
RemoteTemplate ParseRemoteTemplate(std::string_view text, const std::string& name) {
  RemoteTemplate out;
  const eng::JsonDocument document = eng::ParseJson(text);
  if (!document) {
    out.error = name + ": " + document.error;
    return out;
  }
  const eng::JsonReader root(*document.value);
  if (root.ExpectObject()) {
    ReadParameters(root.Field("parameters"), out);
    const eng::JsonReader groups = root.Field("parameterGroups");
    if (groups.Present() && groups.ExpectObject())
      for (const auto& [group, value] : groups.Value()->items()) {
        // Taken through `groups`, so a group that is not an object is a fault of the root and
        // fails the whole template.
        const eng::JsonReader reader = groups.Field(group);
        if (reader.ExpectObject()) ReadParameters(reader.Field("parameters"), out);
      }
  }
  if (!root.Ok()) {
    // Drops what was read before the fault, so a caller never gets half a template.
    out = RemoteTemplate{};
    out.error = name + ": " + root.Error();
  }
  return out;
}

// `section` must be present, as its value is used without a test. An unknown field ends the
// reading before any option is changed.
void ReadRemoteConfigSection(const eng::JsonReader& section, LocalServiceOptions& options, std::vector<std::string>& notes) {
  static constexpr std::string_view kKnown[] = {"template", "url", "latency_ms", "failure_rate", "timeout_ms"};
  for (const auto& [key, value] : section.Value()->items())
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) section.Field(key).Fail("unknown field");
  if (!section.Ok()) return;
  LocalRemoteConfigOptions& read = options.remoteConfig;
  section.Read("template", read.templateFile);
  // Starts from the current setting, which stays in place when the field is absent or refused.
  // Latency may be 0, but the timeout must be at least 1 ms.
  int latency = int(read.latency.count());
  if (section.Read("latency_ms", latency, 0)) read.latency = std::chrono::milliseconds(latency);
  int timeout = int(read.timeout.count());
  if (section.Read("timeout_ms", timeout, 1)) read.timeout = std::chrono::milliseconds(timeout);
  if (const eng::JsonReader rate = section.Field("failure_rate"); rate.Present())
    if (auto share = rate.Number(0, 1)) read.failureRate = *share;
  ReadHttpsOrLocalAddress(section, "url", read.url, notes, "there is no remote server");
  // Ask would take the file and never use the address, so giving both is refused.
  if (!read.templateFile.empty() && !read.url.empty()) section.Fail("give a template file or an address, not both");
}

// Everything that queued work needs, held apart from LocalRemoteConfig so that a callback can keep
// it alive.
struct LocalRemoteConfig::State {
  LocalRemoteConfigOptions options;
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> active;
  // Stays Cached until Activate puts fetched values in place.
  RemoteValueSource activeSource = RemoteValueSource::Cached;
  std::optional<std::map<std::string, std::string>> fetched;  // waiting for Activate
  FetchInfo last{};
  std::mt19937 random{std::random_device{}()};

  void LoadCache() {
    // Without an open settings store nothing is loaded or saved, and activated values last for
    // this run only.
    if (!eng::Settings::IsOpen()) return;
    const auto text = eng::Settings::FindString(kCacheKey);
    if (!text) return;
    const eng::JsonDocument document = eng::ParseJson(*text);
    if (!document || !document.value->is_object()) {
      eng::Log::Warning(std::string("The kept remote values under ") + kCacheKey + " do not read; none are used", kContext);
      return;
    }
    // An entry that is not a string is passed over; the others are still used.
    for (const auto& [key, value] : document.value->items())
      if (value.is_string()) active[key] = value.get<std::string>();
  }

  void SaveCache() const {
    if (!eng::Settings::IsOpen()) return;
    eng::Settings::SetString(kCacheKey, nlohmann::json(active).dump());
  }

  bool Fails() {
    if (options.failureRate <= 0) return false;
    // The draw lies in [0, 1), so a rate of 1 always fails, and a rate of 0.25 fails about one
    // fetch in four.
    return std::uniform_real_distribution<double>(0, 1)(random) < options.failureRate;
  }

  // Stores the result before the callback, so LastFetch agrees with it there. `onDone` gets a
  // reference to `last` itself, which a Fetch begun inside the callback changes.
  void Finish(const std::function<void(const FetchInfo&)>& onDone, FetchInfo info) {
    last = std::move(info);
    if (onDone) onDone(last);
  }

  void FinishWithTemplate(const std::function<void(const FetchInfo&)>& onDone, const std::string& text,
                          const std::string& name) {
    RemoteTemplate served = ParseRemoteTemplate(text, name);
    if (!served.Ok()) {
      eng::Log::Error("Remote config fetch failed: " + served.error, kContext);
      // `fetched` is left alone, so values from an earlier fetch still wait for Activate.
      return Finish(onDone, Failed(last));
    }
    for (const auto& line : served.skipped) eng::Log::Warning(name + ": " + line + "; the key is not served", kContext);
    fetched = std::move(served.values);
    Finish(onDone, FetchInfo{FetchStatus::Success, FetchFailure::None, {}, eng::DateTime::UtcNow().ToIsoString()});
  }

  // Static, with the state passed as a shared pointer, so that the web callback can hold it until
  // the response comes. The simulated failure is decided first and therefore hits files and
  // addresses alike. A file is read anew on each fetch, so edits show without a restart.
  static void Ask(const std::shared_ptr<State>& state, std::function<void(const FetchInfo&)> onDone) {
    if (state->Fails()) {
      eng::Log::Warning("Remote config fetch failed (failure_rate)", kContext);
      return state->Finish(onDone, Failed(state->last));
    }
    if (!state->options.templateFile.empty()) {
      bool ok = false;
      const std::string text = ReadWholeFile(state->options.templateFile, ok);
      if (!ok) {
        eng::Log::Error("Remote config fetch failed: template " + state->options.templateFile + " cannot be read", kContext);
        return state->Finish(onDone, Failed(state->last));
      }
      return state->FinishWithTemplate(onDone, text, "template " + state->options.templateFile);
    }
    // Taken out beforehand because the log lines name only the host, not the full address.
    const std::string host = eng::Web::HostOf(state->options.url);
    eng::WebRequest request;
    request.url = state->options.url;
    request.timeout = state->options.timeout;
    eng::Web::Send(std::move(request), [state, onDone = std::move(onDone), host](const eng::WebResponse& response) {
      if (!response.Ok()) {
        eng::Log::Error("Remote config fetch from " + host + " failed: " + eng::ToString(response.error), kContext);
        return state->Finish(onDone, Failed(state->last));
      }
      state->FinishWithTemplate(onDone, response.body, "template from " + host);
    });
  }
};

LocalRemoteConfig::LocalRemoteConfig(LocalRemoteConfigOptions options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
  // Before any fetch, LastFetch thus reads as a failure.
  state_->last = Failed({});
  if (state_->options.HasSource()) state_->LoadCache();
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) { state_->defaults = defaults; }

void LocalRemoteConfig::Fetch(std::function<void(const FetchInfo&)> onDone) {
  auto state = state_;
  if (!state->options.HasSource()) {
    eng::Log::Info("No remote configuration service: the defaults stay", kContext);
    state->last = Failed(state->last);
    // Posted rather than called, so `onDone` comes through the main-thread queue here as well.
    eng::MainThread::Post([state, onDone = std::move(onDone)] { state->Finish(onDone, state->last); });
    return;
  }
  state->last.status = FetchStatus::Pending;
  state->last.failure = FetchFailure::None;
  // The latency passes before the request starts, and the timeout covers the request alone: 800 ms
  // and 5000 ms can add up to 5800 ms.
  AfterRealTime(state->options.latency, [state, onDone = std::move(onDone)] { State::Ask(state, onDone); });
}

// Replaces the active set as a whole: a key missing from the new template falls back to its
// default even if an older template had it. With nothing fetched the active values stay, and
// `onDone` is called all the same.
void LocalRemoteConfig::Activate(std::function<void()> onDone) {
  auto state = state_;
  if (state->fetched) {
    state->active = std::move(*state->fetched);
    state->fetched.reset();
    state->activeSource = RemoteValueSource::Remote;
    state->SaveCache();
  }
  eng::MainThread::Post([onDone = std::move(onDone)] {
    if (onDone) onDone();
  });
}

// Gives nullopt when there is no source at all, and a default-constructed RemoteValue when there
// is one but neither set knows the key. A key in both sets is served from `active`.
std::optional<RemoteValue> LocalRemoteConfig::Value(const std::string& key) {
  if (!state_->options.HasSource()) return std::nullopt;
  if (auto it = state_->active.find(key); it != state_->active.end()) return RemoteValue{it->second, state_->activeSource};
  if (auto it = state_->defaults.find(key); it != state_->defaults.end())
    return RemoteValue{it->second, RemoteValueSource::Default};
  return RemoteValue{};
}

FetchInfo LocalRemoteConfig::LastFetch() { return state_->last; }

}  // namespace platform
