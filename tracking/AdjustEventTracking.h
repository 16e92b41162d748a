#pragma once
// The game's attribution milestones. Until the attribution tracker is started they are only
// written to the log.
namespace nTracker {

class AdjustEventTracking {
 public:
  static void OnWinLevel(int level);
  static void OnRewardedAdsSuccess();
};

}  // namespace nTracker
