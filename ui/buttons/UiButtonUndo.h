#pragma once
// The undo booster: the undo stock ("UndoLeft", 5 on a fresh install) takes back one move per
// tap; once it is used up a rewarded ad ("reward_undo") fills it to 5 again, without undoing
// anything by itself.
#include "ui/buttons/UiBoosterButton.h"

namespace nUI::nButton {

class UiButtonUndo : public UiBoosterButton {
 public:
  int Stock() const override;
  void UpdateUndoLeft() { Refresh(); }

 protected:
  void UseFree() override;
  std::string Placement() const override { return "reward_undo"; }
  std::function<void()> Reward() const override;
  void Listen(std::vector<eng::Subscription>& subscriptions) override;
};

}  // namespace nUI::nButton
