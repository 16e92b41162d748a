/*
 * Decides after a win whether to ask for a rating, then runs the prompt as a small page machine.
 * The schedule and the final-rating flag live in stored preferences, while the page, the stars and
 * the waiting callbacks live in static members. CheckShowRateGame only answers and advances the
 * schedule, so its caller must open the prompt with ShowRateGame. Page changes reach the screens
 * through onChange.
 */
#include "services/RateGameController.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "playerdata/PersistentData.h"
#include "playerdata/StoreLayout.h"
#include "services/AppRating.h"

namespace nController {

namespace layout = StoreLayout;

bool RateGameController::IsRateGame() { return layout::kIsRateGame.Holder().Value() == 1; }
void RateGameController::IsRateGame(bool rated) { layout::kIsRateGame.Holder().Value(rated ? 1 : 0); }
int RateGameController::LevelRateGame() { return layout::kLastLevelRateGame.Holder().Value(); }
void RateGameController::LevelRateGame(int level) { layout::kLastLevelRateGame.Holder().Value(level); }
int RateGameController::RateGameLevelIncrease() { return layout::kRateGameLevelIncrease.Holder().Value(); }
void RateGameController::RateGameLevelIncrease(int step) { layout::kRateGameLevelIncrease.Holder().Value(step); }

lib::tarn::PersistentDataObject::PrefsValue<eng::DateTime>& RateGameController::lastDay() {
  static lib::tarn::PersistentDataObject::PrefsValue<eng::DateTime> value(layout::kRateLastDay, layout::UnspecifiedEpoch());
  return value;
}

lib::tarn::PersistentDataObject::PrefsValue<int>& RateGameController::sessionCount() {
  static auto value = layout::kRateSessionCount.Holder();
  return value;
}

void RateGameController::CheckSession() { CheckSession(eng::DateTime::Now()); }

void RateGameController::CheckSession(const eng::DateTime& now) {
  const eng::DateTime today = now.Date();
  // Only a later day restarts the count: with the clock set back, sessions keep adding to the
  // stored day.
  if (today > lastDay().Value()) {
    lastDay().Value(today);
    sessionCount().Value(0);
  }
  sessionCount().Value(sessionCount().Value() + 1);
}

// A true answer uses up the threshold, so asking again for the same win gives false, even if the
// prompt was never opened.
bool RateGameController::CheckShowRateGame() {
  if (IsRateGame() || !rateGameEnable) return false;
  // Asked after a win, whose advance is already stored: the counter names the level won (shown
  // level 10 won: the counter reads 10). A counter past the threshold got there without a win.
  const int level = PersistentData::PlayingLevel().Value();
  if (level < LevelRateGame()) return false;
  // Past every threshold the counter has reached, so one win answers for all of them.
  int64_t threshold = LevelRateGame(), step = RateGameLevelIncrease();
  // With threshold 10 and step 10, level 10 stores 20 and 15. Level 40 from the same start passes
  // 20 and 35 and stores 55 and 25. The 64-bit sums and the level cap keep the stored values
  // within int.
  do {
    threshold += step;
    step += 5;
  } while (threshold <= level && threshold < layout::kLevelCap);
  LevelRateGame(int(std::min<int64_t>(threshold, layout::kLevelCap)));
  RateGameLevelIncrease(int(std::min<int64_t>(step, layout::kLevelCap)));
  return true;
}

void RateGameController::ShowRateGame(std::function<void()> onClosed) {
  if (onChange.Empty()) {
    eng::Log::Warning("There is no rating prompt to show: it is not opened");
    if (onClosed) onClosed();
    return;
  }
  // Queued before the IsShowing test, so a request made while the prompt is open still gets its
  // callback when it closes.
  if (onClosed) onClosed_.push_back(std::move(onClosed));
  if (IsShowing()) return;  // one prompt at a time: the open one answers both
  eng::Log::Info("Show Rate Game");
  eng::Time::SetTimeScale(0);
  stars_ = 0;
  ShowPopup(1);
}

void RateGameController::HideRateGame() {
  if (!IsShowing()) return;
  eng::Log::Info("Hide Rate Game");
  page_ = 0;
  eng::Time::SetTimeScale(1);
  onChange.Raise();
  // The list is emptied first and the page is already 0, so a callback may open the prompt again
  // and queue a new callback without disturbing this loop.
  auto callbacks = std::exchange(onClosed_, {});
  for (auto& callback : callbacks) callback();
}

void RateGameController::ShowPopup(int id) {
  // Page 0 means closed and cannot be reached from here; closing goes through HideRateGame or
  // Reset.
  page_ = std::clamp(id, 1, 3);
  onChange.Raise();
}

void RateGameController::RateGame(int star) {
  if (!IsShowing()) return;  // closed while the stars were lighting
  eng::Log::Info("Rate Game");
  star = std::clamp(star, 1, 5);
  if (star == 5) {
    IsRateGame(true);
    RateAndReview();
    return;
  }
  // Three or four stars leave the flag unset, so the next threshold asks again.
  if (star <= 2) IsRateGame(true);
  ShowFeedback(star);
}

void RateGameController::ShowFeedback(int star) {
  stars_ = star;
  ShowPopup(2);
}

void RateGameController::RateAndReview() {
  AppRating::RateAndReview();
  // The prompt closes without waiting for the review's result.
  HideRateGame();
}

void RateGameController::Reset() {
  if (IsShowing()) eng::Time::SetTimeScale(1);
  page_ = 0;
  stars_ = 0;
  onClosed_.clear();
  onChange.Clear();
  rateGameEnable = true;
}

}  // namespace nController
