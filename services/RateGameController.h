#pragma once
// The store-rating prompt. The prompt opens the store's in-app review flow through the review
// service of the installed bundle (platform/Services.h); scaled game time stands still while it
// is open. The star pages of the prompt are not built yet, so for now the win sequence never
// asks (rateGameEnable is off) and ShowRateGame goes straight to the review flow.
#include <string>

namespace nController {

class RateGameController {
 public:
  // Master switch of the level-threshold prompt. Off until the star pages exist; a test may
  // turn it on (and must turn it off again).
  static inline bool rateGameEnable = false;
  // The game's store identifier, for the store page opened when the review flow is unavailable;
  // empty: the page is only logged.
  static inline std::string applicationId;

  // "IsRateGame" = 1 once the player gave a final rating.
  static bool IsRateGame();
  static void IsRateGame(bool rated);
  // The next level threshold ("LastLevelRateGame", default 10) and the step after it
  // ("RateGameLevelIncrease", default 10).
  static int LevelRateGame();
  static void LevelRateGame(int level);
  static int RateGameLevelIncrease();
  static void RateGameLevelIncrease(int step);

  // Asked once per won level: true when the prompt is due, and then moves the threshold on.
  static bool CheckShowRateGame();
  static void ShowRateGame();
  static void HideRateGame();
  static bool IsShowing() { return showing_; }

 private:
  static void DirectlyOpen();
  static inline bool showing_ = false;
};

}  // namespace nController
