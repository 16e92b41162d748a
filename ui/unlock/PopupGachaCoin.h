#pragma once
// The coin wheel's pop-up. It opens with the needle swinging; the player either stops it by
// watching a rewarded ad ("CLAIM X" and the multiplier under the needle) and gets the zone's
// multiple of the base coins, or takes the base coins without an ad. Either way the coins fly
// from the amount shown over the card to the counter (the dim lifts so the counter shows), the
// buttons go, and the pop-up closes two seconds later, once, calling onClose once. An ad that cannot be shown or is cut short lets the needle swing
// on from where it stopped, with "ADS not available!" said once.
#include <functional>

#include "engine/core/Routine.h"
#include "ui/panels/PopupUI.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

namespace nUI::nEndGame::nGachaCoin {
class GachaCoin;
}

namespace nUI::nGacha {

class PopupGachaCoin : public lib::tarn::UI::BaseUI::PopupUI<PopupGachaCoin> {
 public:
  static constexpr const char* kAdPlacement = "reward_x2Coin";
  static constexpr float kHideDelay = 2.0f;  // seconds from a claim to the close

  eng::UIText* txtCoinEarnAds = nullptr;  // "+" and the coins on offer
  nEndGame::nGachaCoin::GachaCoin* gachaCoin = nullptr;
  eng::Object* groupBtn = nullptr;     // the two claim buttons
  eng::Object* btnClaimAds = nullptr;  // "CLAIM X..." (a rewarded ad)
  eng::Object* btnContinue = nullptr;  // the base coins without an ad
  int baseCoinEarn = 40;
  std::function<void()> onClose;  // called once when the pop-up hides (then cleared)
  // Called once the coins of this opening are paid (then cleared), before they fly; what it
  // stores lands together with the coins.
  std::function<void(int coins)> onCollect;

  void SetCoin(int coin) { baseCoinEarn = coin; }
  void SShow() override;
  void HHide() override;
  void ClickCollectAds();
  void ClickContinue();

  // An answer is under way (an ad, or coins paid and the close pending).
  bool Busy() const { return adPending_ || collected_; }

 protected:
  void Build() override;

 private:
  // Pays `multiplier` × baseCoinEarn, flies them from the amount and closes a little later.
  void Collect(int multiplier);
  // Adds the coins to the balance, flying them to the counter when there is one.
  void PayCoins(int coins);
  eng::Routine corouHideLater();

  bool adPending_ = false;
  bool collected_ = false;
  eng::RoutineHandle hideLater_;
  eng::UIImage* dim_ = nullptr;  // the dim over the screens, lifted while the coins fly
  float dimAlpha_ = 1;
  eng::Object* coinFlight_ = nullptr;  // above the pop-ups: the paid coins fly there, to the counter
};

// The pop-up on the pop-up canvas.
PopupGachaCoin& BuildGachaCoinPopup();

}  // namespace nUI::nGacha
