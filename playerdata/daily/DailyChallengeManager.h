#pragma once
// The month the daily challenge covers. At start-up (before the player's values are renewed)
// the manager compares the first day of the current local month with the stored one and, when
// a new month has begun, stores it and prepares the month (CreateNewMonth). The stored month
// only ever moves forward: a clock set back to an earlier month changes nothing.
#include "engine/core/DateTime.h"
#include "playerdata/PrefsValue.h"

namespace nDailyChallenge {

class DailyChallengeManager {
 public:
  using MonthValue = lib::tarn::PersistentDataObject::PrefsValue<eng::DateTime>;

  // "DailyChallengeThisMonth": the first day (00:00, unspecified kind) of the covered month;
  // 1970-01-01 until the first check.
  static MonthValue& ThisMonth();

  // Runs CheckDailyChallenge; start-up calls it once.
  static void Init();
  static void CheckDailyChallenge();
  // Writes "CreateNewMonth" to the log; a new month prepares nothing else yet.
  static void CreateNewMonth();

  // The first day at 00:00 (unspecified kind) of the month of `moment`.
  static eng::DateTime MonthStart(const eng::DateTime& moment);
};

}  // namespace nDailyChallenge
