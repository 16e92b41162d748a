#pragma once
// Every key the game writes to the settings store, with how it is stored and its default.
// JSON-text keys go through PrefsValue; native-integer keys through PrefsNativeInt. The two
// kinds never share a key.
//
// Every counter has a sensible range and reads inside it (see PrefsRange): a level at the top
// of int would overflow on the next win, a negative level would make every level unstartable,
// and a negative booster stock would pass the "none left" test and never run out.
#include "engine/core/DateTime.h"
#include "playerdata/PrefsValue.h"

namespace nController::StoreLayout {

// The ranges. The caps sit far above any honest value yet far enough below the top of int that
// adding a reward or a level step cannot overflow.
inline constexpr int kLevelCap = 1'000'000;
inline constexpr int kBoosterStockCap = 999;
inline constexpr int kCoinCap = 1'000'000'000;
inline constexpr int kCountCap = 1'000'000'000;

inline constexpr lib::tarn::PersistentDataObject::PrefsRange<int> kLevelRange{0, kLevelCap};
inline constexpr lib::tarn::PersistentDataObject::PrefsRange<int> kStockRange{0, kBoosterStockCap};
inline constexpr lib::tarn::PersistentDataObject::PrefsRange<int> kCoinRange{0, kCoinCap};
inline constexpr lib::tarn::PersistentDataObject::PrefsRange<int> kCountRange{0, kCountCap};
inline constexpr lib::tarn::PersistentDataObject::PrefsRange<int> kFlagRange{0, 1};

// A counter stored as JSON text.
struct JsonIntKey {
  const char* key;
  int defaultValue;
  lib::tarn::PersistentDataObject::PrefsRange<int> range;
  lib::tarn::PersistentDataObject::PrefsValue<int> Holder() const { return {key, defaultValue, range}; }
};

// A counter stored as a native integer.
struct NativeIntKey {
  const char* key;
  int defaultValue;
  lib::tarn::PersistentDataObject::PrefsRange<int> range;
  lib::tarn::PersistentDataObject::PrefsNativeInt Holder() const { return {key, defaultValue, range}; }
};

// JSON text, held by PersistentData.
inline constexpr JsonIntKey kCoin{"Coin", 100, kCoinRange};
inline constexpr JsonIntKey kPlayingLevel{"PlayingLevel", 0, kLevelRange};  // zero-based
inline constexpr JsonIntKey kPlayingLevelSpecial{"PlayingLevelSpecial", 0, kLevelRange};
inline constexpr const char* kSound = "Sound";                              // bool, true
inline constexpr const char* kVibration = "Vibration";                      // bool, true
inline constexpr const char* kIsUnlockItem = "IsUnlockItem";                // bool per item id, false
inline constexpr const char* kUsingTubeId = "UsingTubeId";                  // string, ""
inline constexpr const char* kUsingBallId = "UsingBallId";
inline constexpr const char* kUsingThemeId = "UsingThemeId";
inline constexpr const char* kUsingLidId = "UsingLidId";

// JSON text, held by their own features.
inline constexpr const char* kDailyChallengeThisMonth = "DailyChallengeThisMonth";  // date-time, 1970-01-01
inline constexpr const char* kRateLastDay = "RateLastDay";                          // date-time, 1970-01-01
inline constexpr JsonIntKey kRateSessionCount{"RateSessionCount", 0, kCountRange};
inline constexpr const char* kIsRequestNotification = "isRequestNotification";      // bool, false
inline constexpr const char* kUserLanguage = "UserLanguage";                        // string, "English"
inline constexpr const char* kFirstTimeLoad = "firstTimeLoad";                      // bool, true
inline constexpr JsonIntKey kForceAdsCount{"ForceAdsCount", 0, kCountRange};
inline constexpr JsonIntKey kRewardedAdsCount{"RewardedAdsCount", 0, kCountRange};
inline constexpr JsonIntKey kSeasonCount{"SeasonCount", 0, kCountRange};
// The last level whose unlock-progress rewards were handed out, per track: "_Coin", "_Tube",
// "_Theme", "_Ball", "_Lid" (int; absent: nothing jumped over, see playerdata/UnlockProgress.h).
inline constexpr const char* kUnlockProgressPaid = "UnlockProgressPaid";

// The default of the date-time keys: 1970-01-01 00:00:00 of unspecified kind.
inline eng::DateTime UnspecifiedEpoch() { return *eng::DateTime::Make(1970, 1, 1); }

// Native integers.
inline constexpr NativeIntKey kAddTubeLeft{"AddTubeLeft", 2, kStockRange};
inline constexpr NativeIntKey kUndoLeft{"UndoLeft", 5, kStockRange};
inline constexpr NativeIntKey kIsRateGame{"IsRateGame", 0, kFlagRange};  // 1 = rated
// The level thresholds of the rating prompt (they grow with the player's level).
inline constexpr NativeIntKey kLastLevelRateGame{"LastLevelRateGame", 10, kLevelRange};
inline constexpr NativeIntKey kRateGameLevelIncrease{"RateGameLevelIncrease", 10, kLevelRange};
// The ad impressions counted by the analytics sender (it sends each count as a user property).
inline constexpr NativeIntKey kInterstitialImpressionCount{"Tracking_InterstitialImpressionCount", 0, kCountRange};
inline constexpr NativeIntKey kRewardImpressionCount{"Tracking_RewardImpressionCount", 0, kCountRange};

}  // namespace nController::StoreLayout
