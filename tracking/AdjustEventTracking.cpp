#include "tracking/AdjustEventTracking.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/Services.h"

namespace nTracker {
namespace {

const std::string* LevelWinToken(int level) {
  switch (level) {
    case 30: return &AdjustEventTracking::fs_level_win_30;
    case 40: return &AdjustEventTracking::fs_level_win_40;
    case 50: return &AdjustEventTracking::fs_level_win_50;
    case 60: return &AdjustEventTracking::fs_level_win_60;
    case 70: return &AdjustEventTracking::fs_level_win_70;
    case 80: return &AdjustEventTracking::fs_level_win_80;
    default: return nullptr;
  }
}

}  // namespace

void AdjustEventTracking::OnWinLevel(int level) {
  eng::Log::Info("OnWinLevel " + std::to_string(level), "Adjust");
  if (const std::string* token = LevelWinToken(level)) LogAdjustEvent(*token);
}

void AdjustEventTracking::OnRewardedAdsSuccess() { eng::Log::Info("OnRewardedAdsSuccess", "Adjust"); }

void AdjustEventTracking::LogAdjustEvent(const std::string& token) {
  auto attribution = platform::Services::Current().attribution;
  attribution->TrackEvent(token);
}

}  // namespace nTracker
