#pragma once
// The game's attribution milestones, sent as events by token to the attribution service of the
// installed bundle (platform/Services.h). Each call also writes its line to the log.
#include <string>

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

  // `level` is the shown number of a won normal level; 30, 40, ... 80 send their token.
  static void OnWinLevel(int level);
  static void OnRewardedAdsSuccess();
  static void LogAdjustEvent(const std::string& token);
};

}  // namespace nTracker
