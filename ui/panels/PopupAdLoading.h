#pragma once
// The waiting pop-up shown while the interstitial after a win is asked for: a small card with
// three pulsing dots over a dimmed backdrop. It never stays longer than kMaxSeconds of real
// time: a request whose close never comes cannot hold the game.
//
// `PopupAdsLoading` is the pop-up itself (SShow, HHide); `PopupAdLoading` is the door the game
// flow uses, which makes the pop-up on the pop-up canvas the first time it is needed.
#include "engine/core/Engine.h"
#include "ui/panels/PopupUI.h"

namespace eng {
class UIImage;
}

namespace nUI {

class PopupAdsLoading : public lib::tarn::UI::BaseUI::PopupUI<PopupAdsLoading> {
 public:
  static constexpr double kMaxSeconds = 10.0;

  // Shows the panel and (re)starts the limit: kMaxSeconds later it hides itself.
  void SShow() override;
  void HHide() override;

 protected:
  void Build() override;
  void Update() override;

 private:
  eng::Routine corouHideAfterLimit();

  eng::UIImage* dots_[3] = {nullptr, nullptr, nullptr};
};

class PopupAdLoading {
 public:
  static constexpr double kMaxSeconds = PopupAdsLoading::kMaxSeconds;

  static void Show();
  static void Hide();
  // Shown, and not yet past its time limit.
  static bool IsShown();
};

}  // namespace nUI
