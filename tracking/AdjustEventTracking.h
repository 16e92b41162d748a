#pragma once
// The game's attribution milestones, sent as events by token to the attribution service of the
// installed bundle (platform/Services.h). Each call also writes its line to the log.
#include <string>

#include "playerdata/PrefsValue.h"

namespace nTracker {

class AdjustEventTracking {
 public:
  // Event tokens of the level-win milestones. The build supplies the real tokens; until then each
  // holds its own name, so the log shows which milestone was sent.
  static inline std::string fs_level_win_30 = "fs_level_win_30";
  static inline std::string fs_level_win_40 = "fs_level_win_40";
  static inline std::string fs_level_win_50 = "fs_level_win_50";
  static inline std::string fs_level_win_60 = "fs_level_win_60";
  static inline std::string fs_level_win_70 = "fs_level_win_70";
  static inline std::string fs_level_win_80 = "fs_level_win_80";
  static inline std::string fs_total_session_1 = "fs_total_session_1";
  static inline std::string fs_total_session_2 = "fs_total_session_2";
  static inline std::string fs_total_session_3 = "fs_total_session_3";
  static inline std::string fs_total_session_4 = "fs_total_session_4";
  static inline std::string fs_total_session_5 = "fs_total_session_5";

  // Launches that lasted long enough to count ("SeasonCount", 0); it only grows.
  static lib::tarn::PersistentDataObject::PrefsValue<int>& SeasonCount();

  // `level` is the shown number of a won normal level; 30, 40, ... 80 send their token.
  static void OnWinLevel(int level);
  static void OnRewardedAdsSuccess();
  // One more counted launch: logs "OnIncreaseSeason", adds 1 to SeasonCount (stored before it is
  // compared), and the first five counts each send their own token.
  static void OnIncreaseSeason();
  static void LogAdjustEvent(const std::string& token);
};

}  // namespace nTracker
