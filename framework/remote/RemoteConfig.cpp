/*
 * Moves values from the remote config service into bound scriptable variables and converts value
 * texts to typed results. Start launches a routine that waits for Static::IsFirebaseReady and
 * hands a callback to the service; from there control passes through FetchComplete and the
 * activation callback to ApplyBindings. Bindings should be made before that last step, because the
 * list is walked once per successful fetch. The service callbacks share alive_ with the object, so
 * an answer that arrives after destruction is ignored. The parsers accept a text only as a whole
 * and give nullopt otherwise.
 */
#include "framework/remote/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "framework/scriptable/Variables.h"
#include "platform/Services.h"

namespace Vantor::RemoteConfig {
namespace {

using platform::RemoteValueSource;
using namespace Vantor::Scriptable;

const char* StatusName(platform::FetchStatus status) {
  switch (status) {
    case platform::FetchStatus::Success: return "Success";
    case platform::FetchStatus::Failure: return "Failure";
    case platform::FetchStatus::Pending: return "Pending";
  }
  return "Unknown";
}

// The result is a view into the caller's characters, so it must not outlive them. The casts are
// needed because isspace is undefined for negative char values, which non-ASCII bytes can be.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Writes `text` into the variable by its exact kind; an unreadable number is 0, an unreadable
// flag false, as the binding has no other value to give.
void WriteInto(ScriptableBase& variable, const std::string& text) {
  // The parsers are strict, so a text of "12.5" bound to an IntVariable writes 0, not 12.
  if (auto* s = dynamic_cast<StringVariable*>(&variable)) s->SetValue(text);
  else if (auto* i = dynamic_cast<IntVariable*>(&variable)) i->SetValue(RemoteConfig::ParseInt(text).value_or(0));
  else if (auto* f = dynamic_cast<FloatVariable*>(&variable)) f->SetValue(RemoteConfig::ParseFloat(text).value_or(0.0f));
  else if (auto* b = dynamic_cast<BoolVariable*>(&variable)) b->SetValue(RemoteConfig::ParseBool(text).value_or(false));
}

}  // namespace

// Stopping the routine does not recall callbacks already given to the service; those find the flag
// false or the weak pointer expired and return before using this object.
RemoteConfig::~RemoteConfig() {
  *alive_ = false;
  routine_.Stop();
}

void RemoteConfig::Bind(std::string key, ScriptableBase* variable) {
  remoteData_.push_back({std::move(key), eng::Ref<ScriptableBase>(variable)});
}

void RemoteConfig::Start() {
  routine_.Stop();
  routine_ = eng::Engine::Get().Routines().Start(FetchSequence());
}

eng::Routine RemoteConfig::FetchSequence() {
  // Lowered before the wait, so a repeated run reads as unfinished until ApplyBindings raises it
  // again; after a failed fetch it stays false.
  Static::IsRemoteConfigFetch = false;
  co_await eng::WaitUntil([] { return Static::IsFirebaseReady.load(); });
  VDebug::Log("Fetch Remote Config", DEBUG_CONTEXT);
  // The routine ends as soon as the fetch is handed over, so this flag keeps IsRunning true from
  // then on. It is set before Fetch so that a callback run at once can clear it without being
  // overwritten.
  waitingForService_ = true;
  std::weak_ptr<bool> alive = alive_;
  auto service = platform::Services::Current().remoteConfig;
  service->Fetch([this, alive](const platform::FetchInfo&) {
    if (auto living = alive.lock(); living && *living) FetchComplete();
  });
}

void RemoteConfig::FetchComplete() {
  auto service = platform::Services::Current().remoteConfig;
  const platform::FetchInfo info = service->LastFetch();
  // Every status but Success ends the run here, Pending included, with the bindings untouched.
  if (info.status != platform::FetchStatus::Success) {
    waitingForService_ = false;
    VDebug::LogError(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") + StatusName(info.status),
                     DEBUG_CONTEXT);
    return;
  }
  VDebug::Log("Fetch Remote Config Success", DEBUG_CONTEXT);
  std::weak_ptr<bool> alive = alive_;
  service->Activate([this, alive] {
    if (auto living = alive.lock(); !living || !*living) return;
    // Cleared before the bindings apply, so code reacting to a variable change no longer sees this
    // service wait as running.
    waitingForService_ = false;
    ApplyBindings();
  });
}

void RemoteConfig::ApplyBindings() {
  for (const Binding& binding : remoteData_) {
    if (binding.key.empty()) continue;
    // A key the server did not supply leaves its variable at the current value. The variable is
    // looked up only afterwards, so one that is gone is logged only when there was a value for it.
    const std::optional<std::string> text = ServerText(binding.key);
    if (!text) continue;
    ScriptableBase* variable = binding.variable.Get();
    if (!variable) {
      VDebug::LogError("RemoteConfig variable not found for key: " + binding.key, DEBUG_CONTEXT);
      continue;
    }
    VDebug::Log("RemoteConfig key: " + binding.key + ", value: " + *text, DEBUG_CONTEXT);
    WriteInto(*variable, *text);
  }
  // Raised even when no binding was written: it marks the pass as done, not that values changed.
  Static::IsRemoteConfigFetch = true;
}

std::optional<std::string> RemoteConfig::ServerText(const std::string& key) {
  auto service = platform::Services::Current().remoteConfig;
  const auto value = service->Value(key);
  if (!value || value->source != RemoteValueSource::Remote) return std::nullopt;
  return value->text;
}

std::optional<std::string> RemoteConfig::ReadableText(const std::string& key) {
  auto service = platform::Services::Current().remoteConfig;
  const auto value = service->Value(key);
  if (!value) {
    VDebug::LogError("FirebaseRemoteConfig.DefaultInstance is null", DEBUG_CONTEXT);
    return std::nullopt;
  }
  // An in-app default is passed over in favour of the caller's defaultValue, and logged.
  if (value->source == RemoteValueSource::Default) {
    VDebug::LogError("RemoteConfig value not found for key: " + key, DEBUG_CONTEXT);
    return std::nullopt;
  }
  // A key neither the server nor the defaults know answers the caller's default, quietly: the
  // game asks for optional keys on every level.
  if (value->source == RemoteValueSource::Static) return std::nullopt;
  return value->text;
}

void RemoteConfig::ReportUnreadable(const std::string& key, const std::string& text, const char* type) {
  VDebug::LogError("RemoteConfig value for key: " + key + " is not a " + type + ": \"" + text + "\"", DEBUG_CONTEXT);
}

std::optional<int64_t> RemoteConfig::ParseInt64(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a leading minus but not a plus, so "+5" needs the sign removed to read as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12abc" stops after 12 and gives nullopt. Overflow
  // of int64_t is reported through fault.
  if (text.empty() || fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> RemoteConfig::ParseDouble(std::string_view text) {
  // strtod, not from_chars: the web build's library has no floating-point from_chars.
  const std::string copy(Trimmed(text));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // strtod also accepts "inf" and "nan", which isfinite refuses; "1e999" overflows and sets
  // ERANGE, the reason errno is zeroed beforehand.
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> RemoteConfig::ParseInt(std::string_view text) {
  const auto value = ParseInt64(text);
  // 3000000000 fits int64_t but not a 32-bit int, so it gives nullopt rather than a wrapped
  // number.
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return int(*value);
}

std::optional<float> RemoteConfig::ParseFloat(std::string_view text) {
  const auto value = ParseDouble(text);
  // Checked before narrowing: 1e39 is a finite double beyond the float range, and converting it
  // would be undefined.
  if (!value || std::fabs(*value) > FLT_MAX) return std::nullopt;
  return float(*value);
}

std::optional<bool> RemoteConfig::ParseBool(std::string_view text) {
  text = Trimmed(text);
  auto equalsIgnoringCase = [text](std::string_view word) {
    // Comparing sizes first keeps std::equal inside word. Only the text is lowercased, so the
    // words passed in must be lowercase already.
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  return std::nullopt;
}

}  // namespace Vantor::RemoteConfig
