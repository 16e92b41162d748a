#include "tracking/AdjustEventTracking.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "playerdata/StoreLayout.h"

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

const std::string* SessionToken(int count) {
  switch (count) {
    case 1: return &AdjustEventTracking::fs_total_session_1;
    case 2: return &AdjustEventTracking::fs_total_session_2;
    case 3: return &AdjustEventTracking::fs_total_session_3;
    case 4: return &AdjustEventTracking::fs_total_session_4;
    case 5: return &AdjustEventTracking::fs_total_session_5;
    default: return nullptr;
  }
}

}  // namespace

lib::tarn::PersistentDataObject::PrefsValue<int>& AdjustEventTracking::SeasonCount() {
  static auto value = nController::StoreLayout::kSeasonCount.Holder();
  return value;
}

void AdjustEventTracking::OnIncreaseSeason() {
  eng::Log::Info("OnIncreaseSeason");
  auto& count = SeasonCount();
  count.Value(count.Value() + 1);
  if (const std::string* token = SessionToken(count.Value())) LogAdjustEvent(*token);
}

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
