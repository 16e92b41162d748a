#pragma once
// The game's tuning values from remote configuration: nine keys with compiled-in defaults, held
// in static fields of the same names. At start the values cached by an earlier run are loaded
// at once, so a player offline keeps the last values fetched; once the analytics backend is
// ready the defaults are registered, a fetch is made, and after a successful one every key is
// read, the two lists are rebuilt and all nine are cached in the settings store under their
// own names. Main thread.
//
//   RemoteConfigControl control;
//   control.OnFetchDone = [] { ... };   // after every attempt
//   control.Start();
//   if (level >= RemoteConfigControl::minLevelShowForceAds) ...
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "platform/RemoteConfigService.h"

namespace nTracker {

// The compiled-in values of the nine keys, also the defaults registered with the service.
struct RemoteConfigDefaults {
  int interstitialAds_Interval = 30;
  float taichi_Threshold = 0.01f;
  std::string levelRateData = "3|8|15";
  int minLevelShowForceAds = 6;
  int levelShowAdsPlus = 3;
  std::string id_Admob_Bidding;
  int levelShowAdsBanner = 1;
  std::string startTheme;
  int timeReloadBannerAdmob = 120;
};

class RemoteConfigControl {
 public:
  using Defaults = RemoteConfigDefaults;

  static inline int interstitialAds_Interval = Defaults{}.interstitialAds_Interval;
  static inline float taichi_Threshold = Defaults{}.taichi_Threshold;
  static inline std::string levelRateData = Defaults{}.levelRateData;
  static inline int minLevelShowForceAds = Defaults{}.minLevelShowForceAds;
  static inline int levelShowAdsPlus = Defaults{}.levelShowAdsPlus;
  static inline std::string id_Admob_Bidding = Defaults{}.id_Admob_Bidding;
  static inline int levelShowAdsBanner = Defaults{}.levelShowAdsBanner;
  static inline std::string startTheme = Defaults{}.startTheme;
  static inline int timeReloadBannerAdmob = Defaults{}.timeReloadBannerAdmob;

  // Built from levelRateData and id_Admob_Bidding; empty until values are read or loaded.
  static inline std::vector<int> rateLevels;
  static inline std::vector<std::string> idsAdmobBidding;

  RemoteConfigControl() = default;
  RemoteConfigControl(const RemoteConfigControl&) = delete;
  RemoteConfigControl& operator=(const RemoteConfigControl&) = delete;
  ~RemoteConfigControl();

  // Called after every fetch attempt, successful or not.
  std::function<void()> OnFetchDone;
  // True once values were read from a successful fetch.
  bool isDataFetched = false;

  // Loads the cached values, then waits (checking once per frame) for the analytics backend
  // and calls Initialize.
  void Start();
  // Registers the nine compiled-in defaults with the service, then fetches.
  void Initialize();
  void FetchDataAsync();
  // What follows a fetch: logs its outcome, on success activates and reads the values.
  void FetchComplete(const platform::FetchInfo& fetch);
  // Reads the nine keys into the static fields, rebuilds the lists and caches the values. A
  // value that does not read as its key's type is logged and skips only that key.
  void RefrectProperties();

  // rateLevels from levelRateData split at "|"; 3, 8, 15 when any piece is not a whole number.
  static void ParseData();
  // idsAdmobBidding from id_Admob_Bidding without spaces, split at "|" (empty pieces kept).
  static void ParseIdAdmobBidding();
  static void SaveData();
  // Each key from the settings store, the current value when it is not there; then the lists.
  static void LoadCachedData();
  // The remote text of `key`, or `defaultValue` when the server does not supply it.
  static std::string GetData(const std::string& key, const std::string& defaultValue);

  // The compiled-in defaults again and empty lists (process reset, tests).
  static void ResetToDefaults();

 private:
  eng::Routine WaitForBackend();

  eng::RoutineHandle routine_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nTracker
