#include "tracking/AdjustEventTracking.h"

#include <string>

#include "engine/core/Log.h"

namespace nTracker {

void AdjustEventTracking::OnWinLevel(int level) { eng::Log::Info("OnWinLevel " + std::to_string(level), "Adjust"); }

void AdjustEventTracking::OnRewardedAdsSuccess() { eng::Log::Info("OnRewardedAdsSuccess", "Adjust"); }

}  // namespace nTracker
