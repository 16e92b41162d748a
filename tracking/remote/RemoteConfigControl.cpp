/*
 * Keeps nine tuning values in static fields and moves them between the remote service, the
 * settings store and the compiled-in defaults. One table pairs each key name with its field and
 * default, and registering, reading, saving and loading all loop over it. Control runs from Start
 * through the cached values and the wait for the backend to Initialize, the fetch, its activation
 * and RefrectProperties. The two lists are derived data and have to be rebuilt whenever their
 * source texts change.
 */
#include "tracking/remote/RemoteConfigControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cfloat>
#include <map>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/host/Static.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/Services.h"
#include "framework/scriptable/ValueText.h"

namespace nTracker {
namespace {

using Field = std::variant<int*, float*, std::string*>;

// Both pointers must have the same underlying type: the field's type decides how remote text is
// parsed and which settings call is used, while the default is only turned into text.
struct Key {
  const char* name;
  Field field;
  std::variant<const int*, const float*, const std::string*> defaultValue;
};

// A single lasting copy, because the key table stores pointers into it.
const RemoteConfigControl::Defaults& CompiledDefaults() {
  static const RemoteConfigControl::Defaults defaults;
  return defaults;
}

// The nine keys in their reading order.
const std::vector<Key>& Keys() {
  using C = RemoteConfigControl;
  const RemoteConfigControl::Defaults& d = CompiledDefaults();
  static const std::vector<Key> keys = {
      {"interstitialAds_Interval", &C::interstitialAds_Interval, &d.interstitialAds_Interval},
      {"taichi_Threshold", &C::taichi_Threshold, &d.taichi_Threshold},
      {"levelRateData", &C::levelRateData, &d.levelRateData},
      {"minLevelShowForceAds", &C::minLevelShowForceAds, &d.minLevelShowForceAds},
      {"levelShowAdsPlus", &C::levelShowAdsPlus, &d.levelShowAdsPlus},
      {"id_Admob_Bidding", &C::id_Admob_Bidding, &d.id_Admob_Bidding},
      {"levelShowAdsBanner", &C::levelShowAdsBanner, &d.levelShowAdsBanner},
      {"startTheme", &C::startTheme, &d.startTheme},
      {"timeReloadBannerAdmob", &C::timeReloadBannerAdmob, &d.timeReloadBannerAdmob},
  };
  return keys;
}

// Takes the field variant as well as the default one, since decaying the pointed-to type drops its
// const.
template <class F>
std::string TextOf(const F& field) {
  return std::visit(
      [](auto* value) {
        using T = std::decay_t<decltype(*value)>;
        if constexpr (std::is_same_v<T, int>) return std::to_string(*value);
        else if constexpr (std::is_same_v<T, float>) return Vantor::Scriptable::ValueText(*value);
        else return std::string(*value);
      },
      field);
}

using Vantor::RemoteConfig::RemoteConfig;

// A whole number as the service reads it (64 bits), narrowed to 32 as the field holds it.
std::optional<int> ReadWholeNumber(std::string_view text) {
  // Narrowing keeps the low 32 bits, so 4294967301 (2^32 + 5) is stored as 5. ReadLevel differs:
  // it asks for a number that fits an int.
  const auto value = RemoteConfig::ParseInt64(text);
  if (!value) return std::nullopt;
  return static_cast<int>(static_cast<int32_t>(*value));
}

// A real number as the service reads it (double), narrowed to float.
std::optional<float> ReadRealNumber(std::string_view text) {
  const auto value = RemoteConfig::ParseDouble(text);
  // Checked before the cast, because converting a double beyond float's range is undefined.
  if (!value || std::fabs(*value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*value);
}

// Stores `text` in the key's field; false (nothing stored) when it does not read as its type.
bool StoreRead(const Key& key, const std::string& text) {
  if (auto* i = std::get_if<int*>(&key.field)) {
    const auto value = ReadWholeNumber(text);
    if (value) **i = *value;
    return value.has_value();
  }
  if (auto* f = std::get_if<float*>(&key.field)) {
    const auto value = ReadRealNumber(text);
    if (value) **f = *value;
    return value.has_value();
  }
  *std::get<std::string*>(key.field) = text;
  return true;
}

// One level of levelRateData: a whole number within int, spaces around it allowed.
std::optional<int> ReadLevel(std::string_view piece) { return RemoteConfig::ParseInt(piece); }

// The wording completes the "expected ..., got ..." message in RefrectProperties.
const char* KindName(const Field& field) {
  if (std::holds_alternative<int*>(field)) return "a whole number";
  if (std::holds_alternative<float*>(field)) return "a real number";
  return "a text";
}

// Text with n bars gives n + 1 pieces, empty ones included: "3|8|15" is cut at positions 1 and 3
// into "3", "8" and the tail "15", and "a|" gives "a" and "". Empty text therefore gives one empty
// piece, not an empty list.
std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    pieces.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// A service callback arriving after destruction finds the flag false or gone and leaves without
// touching `this`. Stopping the routine likewise keeps WaitForBackend from resuming on a dead
// object.
RemoteConfigControl::~RemoteConfigControl() {
  *alive_ = false;
  routine_.Stop();
}

void RemoteConfigControl::Start() {
  LoadCachedData();
  // A repeated Start drops the earlier wait, so two routines never lead to two calls of
  // Initialize.
  routine_.Stop();
  routine_ = eng::Engine::Get().Routines().Start(WaitForBackend());
}

eng::Routine RemoteConfigControl::WaitForBackend() {
  co_await eng::WaitUntil([] { return Vantor::Static::IsFirebaseReady.load(); });
  Initialize();
}

void RemoteConfigControl::Initialize() {
  std::map<std::string, std::string> defaults;
  // The service takes defaults as text, so numbers are written out, 30 as "30", and parsed again
  // when they are read back.
  for (const Key& key : Keys()) defaults[key.name] = TextOf(key.defaultValue);
  auto service = platform::Services::Current().remoteConfig;
  service->SetDefaults(defaults);
  eng::Log::Info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
  eng::Log::Info("Fetching data...");
  // The callback holds the flag weakly beside the raw `this`, so a pending fetch does not keep the
  // flag alive and can tell whether the object still exists.
  std::weak_ptr<bool> alive = alive_;
  auto service = platform::Services::Current().remoteConfig;
  service->Fetch([this, alive](const platform::FetchInfo& fetch) {
    if (auto living = alive.lock(); living && *living) FetchComplete(fetch);
  });
}

void RemoteConfigControl::FetchComplete(const platform::FetchInfo& fetch) {
  eng::Log::Info(fetch.status == platform::FetchStatus::Failure ? "Fetch encountered an error."
                                                                : "Fetch completed successfully!");
  auto service = platform::Services::Current().remoteConfig;
  // The argument only chooses the first log line; the branch taken below depends on what the
  // service reports as its last fetch.
  const platform::FetchInfo info = service->LastFetch();
  switch (info.status) {
    case platform::FetchStatus::Pending:
      eng::Log::Info("Latest Fetch call still pending.");
      break;
    case platform::FetchStatus::Failure:
      if (info.failure == platform::FetchFailure::Throttled) eng::Log::Info("Fetch throttled until " + info.throttledUntil);
      if (info.failure == platform::FetchFailure::Error) eng::Log::Info("Fetch failed for unknown reason");
      break;
    case platform::FetchStatus::Success: {
      std::weak_ptr<bool> alive = alive_;
      // Fetched values are read only once activation has finished, and its callback needs the same
      // lifetime check as the fetch.
      service->Activate([this, alive, lastFetchTime = info.lastFetchTime] {
        if (auto living = alive.lock(); !living || !*living) return;
        eng::Log::Info("Remote data loaded and ready (last fetch time " + lastFetchTime + ").");
        RefrectProperties();
        if (OnFetchDone) OnFetchDone();
      });
      // Returns past the call at the end, since on success OnFetchDone is called from the
      // activation callback, after the fields are filled. Falling through would call it twice, the
      // first time possibly with old values.
      return;
    }
  }
  if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
  auto service = platform::Services::Current().remoteConfig;
  for (const Key& key : Keys()) {
    const auto value = service->Value(key.name);
    if (!value) continue;  // unreadable service: the field keeps what it has
    // A rejected text leaves the field at its present value, which may be a cached one rather than
    // the compiled-in default; the message shows which value stays.
    if (!StoreRead(key, value->text))
      eng::Log::Error(std::string("RemoteConfig ") + key.name + ": expected " + KindName(key.field) + ", got \"" +
                      value->text + "\"; it keeps " + TextOf(key.field));
  }
  eng::Log::Info("minLevelShowForceAds: " + std::to_string(minLevelShowForceAds));
  // The lists come after the loop because they are built from levelRateData and id_Admob_Bidding
  // as just read.
  ParseData();
  ParseIdAdmobBidding();
  SaveData();
  isDataFetched = true;
}

// All or nothing: for "3|x|15" the 3 is already in the list when "x" fails, and the whole list is
// replaced by 3, 8, 15.
void RemoteConfigControl::ParseData() {
  rateLevels.clear();
  for (const std::string& piece : SplitAtBars(levelRateData)) {
    const std::optional<int> level = ReadLevel(piece);
    if (!level) {
      rateLevels = {3, 8, 15};
      return;
    }
    rateLevels.push_back(*level);
  }
}

void RemoteConfigControl::ParseIdAdmobBidding() {
  idsAdmobBidding.clear();
  // Without this return, SplitAtBars would turn an empty text into a list holding one empty id.
  if (id_Admob_Bidding.empty()) return;
  std::string compact = id_Admob_Bidding;
  // "a | b" becomes "a|b" and then "a" and "b". Only the space character is removed, not tabs or
  // line breaks.
  std::erase(compact, ' ');
  idsAdmobBidding = SplitAtBars(compact);
}

// The type used to store a key must match the one LoadCachedData reads it with; both take it from
// the field's variant.
void RemoteConfigControl::SaveData() {
  for (const Key& key : Keys()) {
    if (auto* i = std::get_if<int*>(&key.field)) eng::Settings::SetInt(key.name, **i);
    else if (auto* f = std::get_if<float*>(&key.field)) eng::Settings::SetFloat(key.name, **f);
    else eng::Settings::SetString(key.name, *std::get<std::string*>(key.field));
  }
}

void RemoteConfigControl::LoadCachedData() {
  for (const Key& key : Keys()) {
    // The field's present value is the fallback, so on a first run with nothing stored the
    // compiled-in defaults remain.
    if (auto* i = std::get_if<int*>(&key.field)) **i = eng::Settings::GetInt(key.name, **i);
    else if (auto* f = std::get_if<float*>(&key.field)) **f = eng::Settings::GetFloat(key.name, **f);
    else *std::get<std::string*>(key.field) = eng::Settings::GetString(key.name, *std::get<std::string*>(key.field));
  }
  ParseData();
  ParseIdAdmobBidding();
}

// Asks the framework's reader directly, so it also serves keys outside the nine and does not look
// at the static fields.
std::string RemoteConfigControl::GetData(const std::string& key, const std::string& defaultValue) {
  return RemoteConfig::GetRemoteConfig<std::string>(key, defaultValue);
}

// Fields are listed by hand here, so a new key needs a line in this method as well as in Keys().
// The settings store is not touched, and the lists stay empty until the next parse.
void RemoteConfigControl::ResetToDefaults() {
  const Defaults defaults;
  interstitialAds_Interval = defaults.interstitialAds_Interval;
  taichi_Threshold = defaults.taichi_Threshold;
  levelRateData = defaults.levelRateData;
  minLevelShowForceAds = defaults.minLevelShowForceAds;
  levelShowAdsPlus = defaults.levelShowAdsPlus;
  id_Admob_Bidding = defaults.id_Admob_Bidding;
  levelShowAdsBanner = defaults.levelShowAdsBanner;
  startTheme = defaults.startTheme;
  timeReloadBannerAdmob = defaults.timeReloadBannerAdmob;
  rateLevels.clear();
  idsAdmobBidding.clear();
}

}  // namespace nTracker
