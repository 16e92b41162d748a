/*
 * Reduces dates to the first of their month, so one comparison with the stored value tells whether
 * a new month has begun.
 */
#include "playerdata/daily/DailyChallengeManager.h"

#include "engine/core/Log.h"
#include "playerdata/StoreLayout.h"

namespace nDailyChallenge {

namespace keys = nController::StoreLayout;

DailyChallengeManager::MonthValue& DailyChallengeManager::ThisMonth() {
  static MonthValue holder(keys::kDailyChallengeThisMonth, keys::UnspecifiedEpoch());
  return holder;
}

void DailyChallengeManager::Init() { CheckDailyChallenge(); }

eng::DateTime DailyChallengeManager::MonthStart(const eng::DateTime& moment) {
  return *eng::DateTime::Make(moment.Year(), moment.Month(), 1);
}

void DailyChallengeManager::CheckDailyChallenge() {
  const eng::DateTime monthStart = MonthStart(eng::DateTime::Now());
  // On 20 May with 1 May stored, the two are equal and nothing is written.
  if (monthStart <= ThisMonth().Value()) return;
  // Stored first, so CreateNewMonth runs with the new month already in place.
  ThisMonth().Value(monthStart);
  CreateNewMonth();
}

void DailyChallengeManager::CreateNewMonth() { eng::Log::Info("CreateNewMonth"); }

}  // namespace nDailyChallenge
