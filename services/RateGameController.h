#pragma once
// The store-rating prompt: its schedule, its pages and what a rating does. The screens draw it
// (ui/rating) and follow `onChange`; this class knows nothing of how it looks.
//
// Schedule: the win sequence asks once per won level (CheckShowRateGame). The prompt is due when
// the level counter has reached the threshold "LastLevelRateGame" (10 on a fresh install); the
// threshold then moves on by "RateGameLevelIncrease" (10), which itself grows by 5 each time, so
// the prompt comes at levels 10, 20, 35, 55, 80, 110, ... A threshold the counter passed without
// a win (a skipped level, a cheat) is met at the next win, once, however many were passed.
//
// Pages: 1 asks for one to five stars; a tap lights them and, a second later, rates. Five stars
// go to the store's review (AppRating) and close the prompt; one to four open page 2, the
// feedback page with the stars chosen (which the player may still change) and a send button,
// then page 3, a thank-you page. One, two or five stars end the prompts for good ("IsRateGame");
// three or four leave them coming at the next threshold. The close button closes any page.
// Scaled game time stands still from opening to closing.
//
// Sessions: CheckSession counts the launches of the current calendar day ("RateLastDay",
// "RateSessionCount"); nothing reads the count yet.
#include <functional>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "playerdata/PrefsValue.h"

namespace nController {

class RateGameController {
 public:
  // Master switch of the prompt (the schedule and the settings' rate button).
  static inline bool rateGameEnable = true;
  // Raised after every change of the page shown.
  static inline eng::Signal<> onChange;

  // "IsRateGame" = 1 once the player gave a final rating.
  static bool IsRateGame();
  static void IsRateGame(bool rated);
  // The next level threshold ("LastLevelRateGame", default 10) and the step after it
  // ("RateGameLevelIncrease", default 10).
  static int LevelRateGame();
  static void LevelRateGame(int level);
  static int RateGameLevelIncrease();
  static void RateGameLevelIncrease(int step);

  // The day of the last counted session and the sessions counted on it.
  static lib::tarn::PersistentDataObject::PrefsValue<eng::DateTime>& lastDay();
  static lib::tarn::PersistentDataObject::PrefsValue<int>& sessionCount();
  // Counts a session: the first of a later day than `lastDay` starts the count again.
  static void CheckSession();
  static void CheckSession(const eng::DateTime& now);

  // Asked once per won level: true when the prompt is due for this win, and then moves the
  // thresholds past the level won.
  static bool CheckShowRateGame();
  // Opens the prompt at page 1 ("Show Rate Game") and stops scaled time; `onClosed` runs once it
  // has closed. With nothing to draw it the prompt does not open and `onClosed` runs at once.
  static void ShowRateGame(std::function<void()> onClosed = {});
  // Closes the prompt ("Hide Rate Game") and lets scaled time run again.
  static void HideRateGame();
  static void ShowPopup(int id);
  // The rating from page 1 (1 to 5 stars).
  static void RateGame(int star);
  // The store's review, then the prompt closes.
  static void RateAndReview();
  // The close buttons.
  static void ClickX() { HideRateGame(); }

  static bool IsShowing() { return page_ != 0; }
  // The page shown: 1, 2 or 3; 0 while closed.
  static int Page() { return page_; }
  // The stars page 2 shows.
  static int ChosenStars() { return stars_; }

  // Closes an open prompt without its callbacks and forgets the listeners (process reset).
  static void Reset();

 private:
  static void ShowFeedback(int star);
  static inline int page_ = 0;
  static inline int stars_ = 0;
  static inline std::vector<std::function<void()>> onClosed_;
};

}  // namespace nController
