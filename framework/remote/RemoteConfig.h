#pragma once
// The framework's remote configuration: once the analytics backend is ready it fetches, and
// writes every value the server supplied into the scriptable variable bound to its key; any key
// can also be read typed (GetRemoteConfig). Main thread.
//
//   Vantor::RemoteConfig::RemoteConfig remote;
//   remote.Bind("interstitialAds_Interval", ScriptableAssets::Load<IntVariable>("Scriptable/AdInterval"));
//   remote.Start();   // Static::IsRemoteConfigFetch turns true once the bindings are applied
//   int level = RemoteConfig::GetRemoteConfig<int>("minLevelShowForceAds", 6);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/scriptable/ScriptableBase.h"

namespace Vantor::RemoteConfig {

class RemoteConfig {
 public:
  static constexpr const char* DEBUG_CONTEXT = "RemoteConfig";

  RemoteConfig() = default;
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;
  ~RemoteConfig();

  // Binds `key` to `variable` (a StringVariable, IntVariable, FloatVariable or BoolVariable;
  // another kind is kept but never written; null or gone: logged when the bindings apply).
  // Bindings apply in the order they were made.
  void Bind(std::string key, Scriptable::ScriptableBase* variable);

  // The fetch sequence: IsRemoteConfigFetch false, wait for the analytics backend once per
  // frame, fetch, activate, apply the bindings, IsRemoteConfigFetch true. A failed fetch is
  // logged and leaves the variables as they are.
  void Start();
  bool IsRunning() const { return routine_.IsRunning() || waitingForService_; }

  // The value of `key` as T (text, int, float or bool), or `defaultValue` when the service
  // cannot be read, the key only has an in-app default or is absent, or its text is not a T
  // (each logged). Never throws.
  template <class T>
  static T GetRemoteConfig(const std::string& key, T defaultValue);

  // Strict reads of a value text (spaces around it allowed); nullopt when it is not one or
  // does not fit the type.
  static std::optional<int64_t> ParseInt64(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<bool> ParseBool(std::string_view text);

 private:
  struct Binding {
    std::string key;
    eng::Ref<Scriptable::ScriptableBase> variable;
  };

  eng::Routine FetchSequence();
  void FetchComplete();
  void ApplyBindings();
  // The remote text of `key`, when the server supplied it.
  static std::optional<std::string> ServerText(const std::string& key);
  // The text GetRemoteConfig converts; nullopt (logged) when the default answers instead.
  static std::optional<std::string> ReadableText(const std::string& key);
  static void ReportUnreadable(const std::string& key, const std::string& text, const char* type);

  std::vector<Binding> remoteData_;
  eng::RoutineHandle routine_;
  bool waitingForService_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
T RemoteConfig::GetRemoteConfig(const std::string& key, T defaultValue) {
  constexpr bool kReadable = std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                             std::is_same_v<T, bool>;
  if constexpr (!kReadable) return defaultValue;
  const std::optional<std::string> text = ReadableText(key);
  if (!text) return defaultValue;
  std::optional<T> value;
  if constexpr (std::is_same_v<T, std::string>) value = *text;
  else if constexpr (std::is_same_v<T, int>) value = ParseInt(*text);
  else if constexpr (std::is_same_v<T, float>) value = ParseFloat(*text);
  else if constexpr (std::is_same_v<T, bool>) value = ParseBool(*text);
  if (!value) {
    ReportUnreadable(key, *text, std::is_same_v<T, int> ? "int" : std::is_same_v<T, float> ? "float" : "bool");
    return defaultValue;
  }
  return *value;
}

}  // namespace Vantor::RemoteConfig
