#pragma once
// What the two booster buttons of the in-game screen share: a free stock spent first, then one
// rewarded ad per use once the stock is used up, and a badge showing which of the two a tap
// spends. A tap is taken as it comes (no click throttle). A booster that could change nothing on
// the board spends nothing and shows itself unavailable.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "ui/buttons/ButtonArt.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

class UiBoosterButton : public eng::Component {
 public:
  art::BoosterParts art;

  void Awake() override;
  // Refreshes once it becomes active, then on its counters' changes while it stays active.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // A tap on the button.
  void Click();
  // Shows the stock, or the ad badge when it is used up, greyed when unavailable.
  void Refresh();

  virtual int Stock() const = 0;
  // Whether a use would change anything now.
  virtual bool Available() const { return true; }

 protected:
  // Spends one of the free stock.
  virtual void UseFree() = 0;
  // The rewarded ad's placement, and what a granted ad gives (it must not rely on this button,
  // which may be gone by the time the ad closes).
  virtual std::string Placement() const = 0;
  virtual std::function<void()> Reward() const = 0;
  // What a tap that spends nothing writes to the log.
  virtual std::string UnavailableLine() const { return {}; }
  // The counters' change events that refresh the button.
  virtual void Listen(std::vector<eng::Subscription>& subscriptions) = 0;

 private:
  std::vector<eng::Subscription> subscriptions_;
  lib::tarn::UI::Button::ClickListener clicks_;
};

}  // namespace nUI::nButton
