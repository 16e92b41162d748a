#pragma once
// The small "loading ad" pop-up shown while an interstitial is requested.
namespace nUI {

class PopupAdLoading {
 public:
  static void Show();
  static void Hide();
  static bool IsShown() { return shown_; }

 private:
  static inline bool shown_ = false;
};

}  // namespace nUI
