#pragma once
// The add-tube booster: two free uses on a fresh install ("AddTubeLeft", never refilled), then
// one rewarded ad ("reward_add_tube") per tube, the stock staying at 0. When the board has no
// free tube left a tap spends neither a free use nor an ad, and the button shows itself greyed.
#include "ui/buttons/UiBoosterButton.h"

namespace nUI::nButton {

class UiButtonAddTube : public UiBoosterButton {
 public:
  int Stock() const override;
  bool Available() const override;
  void UpdateLeft() { Refresh(); }

 protected:
  void UseFree() override;
  std::string Placement() const override { return "reward_add_tube"; }
  std::function<void()> Reward() const override;
  std::string UnavailableLine() const override { return "Add tube: the board has no free tube left"; }
  void Listen(std::vector<eng::Subscription>& subscriptions) override;
};

}  // namespace nUI::nButton
