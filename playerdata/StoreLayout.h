#pragma once
// Every key the game writes to the settings store, with how it is stored and its default.
// JSON-text keys go through PrefsValue; native-integer keys through PrefsNativeInt. The two
// kinds never share a key.
#include "engine/core/DateTime.h"
#include "playerdata/PrefsValue.h"

namespace nController::StoreLayout {

// JSON text, held by PersistentData.
inline constexpr const char* kCoin = "Coin";                                // int, 100
inline constexpr const char* kPlayingLevel = "PlayingLevel";                // int, 0
inline constexpr const char* kPlayingLevelSpecial = "PlayingLevelSpecial";  // int, 0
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
inline constexpr const char* kRateSessionCount = "RateSessionCount";                // int, 0
inline constexpr const char* kIsRequestNotification = "isRequestNotification";      // bool, false
inline constexpr const char* kUserLanguage = "UserLanguage";                        // string, "English"
inline constexpr const char* kFirstTimeLoad = "firstTimeLoad";                      // bool, true
inline constexpr const char* kForceAdsCount = "ForceAdsCount";                      // int, 0
inline constexpr const char* kRewardedAdsCount = "RewardedAdsCount";                // int, 0
inline constexpr const char* kSeasonCount = "SeasonCount";                          // int, 0

// The default of the date-time keys: 1970-01-01 00:00:00 of unspecified kind.
inline eng::DateTime UnspecifiedEpoch() { return *eng::DateTime::Make(1970, 1, 1); }

// Native integers.
struct NativeIntKey {
  const char* key;
  int defaultValue;
  lib::tarn::PersistentDataObject::PrefsNativeInt Holder() const { return {key, defaultValue}; }
};
inline constexpr NativeIntKey kAddTubeLeft{"AddTubeLeft", 2};
inline constexpr NativeIntKey kUndoLeft{"UndoLeft", 5};
inline constexpr NativeIntKey kIsRateGame{"IsRateGame", 0};  // 1 = rated
inline constexpr NativeIntKey kLastLevelRateGame{"LastLevelRateGame", 10};
inline constexpr NativeIntKey kRateGameLevelIncrease{"RateGameLevelIncrease", 10};

}  // namespace nController::StoreLayout
