#pragma once
// The game's attribution milestones, sent as events by token through AdjustTracking. Won levels
// are not counted (every win of a milestone level sends its token); rewarded ads that paid out,
// interstitials and launches are counted in the settings store, and each threshold of a count
// sends its token once per device: a count is compared after it was added to and stored, and
// keeps rising past its last threshold without sending anything.
#include <string>

#include "playerdata/PrefsValue.h"

namespace nTracker {

class AdjustEventTracking {
 public:
  // Event tokens. The build supplies the real tokens; until then each holds its own name, so
  // the log and the attribution record show which milestone was sent.
  static inline std::string fs_level_win_30 = "fs_level_win_30";
  static inline std::string fs_level_win_40 = "fs_level_win_40";
  static inline std::string fs_level_win_50 = "fs_level_win_50";
  static inline std::string fs_level_win_60 = "fs_level_win_60";
  static inline std::string fs_level_win_70 = "fs_level_win_70";
  static inline std::string fs_level_win_80 = "fs_level_win_80";
  static inline std::string fs_force_ad_success_5 = "fs_force_ad_success_5";
  static inline std::string fs_force_ad_success_10 = "fs_force_ad_success_10";
  static inline std::string fs_force_ad_success_15 = "fs_force_ad_success_15";
  static inline std::string fs_force_ad_success_20 = "fs_force_ad_success_20";
  static inline std::string fs_force_ad_success_25 = "fs_force_ad_success_25";
  static inline std::string fs_force_ad_success_30 = "fs_force_ad_success_30";
  static inline std::string fs_reward_ad_success_1 = "fs_reward_ad_success_1";
  static inline std::string fs_reward_ad_success_2 = "fs_reward_ad_success_2";
  static inline std::string fs_reward_ad_success_3 = "fs_reward_ad_success_3";
  static inline std::string fs_reward_ad_success_4 = "fs_reward_ad_success_4";
  static inline std::string fs_reward_ad_success_5 = "fs_reward_ad_success_5";
  static inline std::string fs_total_session_1 = "fs_total_session_1";
  static inline std::string fs_total_session_2 = "fs_total_session_2";
  static inline std::string fs_total_session_3 = "fs_total_session_3";
  static inline std::string fs_total_session_4 = "fs_total_session_4";
  static inline std::string fs_total_session_5 = "fs_total_session_5";
  // Banner milestones are named but never sent: the banner count is not kept.
  static inline std::string banner_ad_5 = "banner_ad_5";
  static inline std::string banner_ad_10 = "banner_ad_10";
  static inline std::string banner_ad_15 = "banner_ad_15";
  static inline std::string banner_ad_20 = "banner_ad_20";
  static inline std::string banner_ad_25 = "banner_ad_25";
  static inline std::string banner_ad_30 = "banner_ad_30";
  static inline std::string banner_ad_35 = "banner_ad_35";
  static inline std::string banner_ad_40 = "banner_ad_40";
  static inline std::string banner_ad_45 = "banner_ad_45";
  static inline std::string banner_ad_50 = "banner_ad_50";
  static inline std::string paid_ad_impression{};

  // Interstitials shown in full ("ForceAdsCount", 0), rewarded ads that paid out
  // ("RewardedAdsCount", 0) and launches that lasted long enough to count ("SeasonCount", 0).
  static lib::tarn::PersistentDataObject::PrefsValue<int>& ForceAdsCount();
  static lib::tarn::PersistentDataObject::PrefsValue<int>& RewardeAdsCount();
  static lib::tarn::PersistentDataObject::PrefsValue<int>& SeasonCount();

  // `level` is the shown number of a won normal level; 30, 40, ... 80 send their token.
  static void OnWinLevel(int level);
  // 5, 10, ... 30 send their token. Nothing in the game calls it: interstitials are not counted.
  static void OnForceAdsSuccess();
  // After each rewarded ad that paid out; the first five each send their own token.
  static void OnRewardedAdsSuccess();
  // One more counted launch; the first five each send their own token.
  static void OnIncreaseSeason();
  static void OnBannerAdsSuccess() {}
  static void LogEventPaidAdImpression();
  static void LogAdjustEvent(const std::string& token);
};

}  // namespace nTracker
