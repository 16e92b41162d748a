#pragma once
// The small "loading ad" pop-up shown while an interstitial is requested. It never stays longer
// than kMaxSeconds of real time: a request whose close never comes cannot hold the game.
namespace nUI {

class PopupAdLoading {
 public:
  static constexpr double kMaxSeconds = 10.0;

  static void Show();
  static void Hide();
  // Shown, and not yet past its time limit (past it, the pop-up hides itself).
  static bool IsShown();

 private:
  static inline bool shown_ = false;
  static inline double shownAt_ = 0;
};

}  // namespace nUI
