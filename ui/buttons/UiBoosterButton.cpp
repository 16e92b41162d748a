#include "ui/buttons/UiBoosterButton.h"

#include "engine/core/Log.h"
#include "monetization/SdkBridge.h"

namespace nUI::nButton {

void UiBoosterButton::Awake() { clicks_.Listen(GetObject(), [this] { Click(); }); }

void UiBoosterButton::OnEnable() {
  subscriptions_.clear();
  Listen(subscriptions_);
  Refresh();
}

void UiBoosterButton::OnDisable() { subscriptions_.clear(); }

void UiBoosterButton::OnDestroy() { subscriptions_.clear(); }

void UiBoosterButton::Refresh() { art::ShowBooster(art, Stock(), Available()); }

void UiBoosterButton::Click() {
  if (!Available()) {
    if (const std::string line = UnavailableLine(); !line.empty()) eng::Log::Info(line);
    Refresh();
    return;
  }
  if (Stock() != 0) {
    UseFree();
    Refresh();
    return;
  }
  // The bridge tells the player once when the ad pays nothing; the stock and board stay as they are.
  nController::SdkBridge::ShowRewardedOrTell(Reward(), Placement());
}

}  // namespace nUI::nButton
