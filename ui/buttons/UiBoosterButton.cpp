#include "ui/buttons/UiBoosterButton.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIButtonBase.h"
#include "monetization/SdkBridge.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nButton {

void UiBoosterButton::Awake() {
  listener_ = lib::tarn::UI::Button::RequireButton(GetObject()).onClick.Add([this] { Click(); });
}

void UiBoosterButton::OnEnable() {
  subscriptions_.clear();
  Listen(subscriptions_);
  Refresh();
}

void UiBoosterButton::OnDisable() { subscriptions_.clear(); }

void UiBoosterButton::OnDestroy() {
  subscriptions_.clear();
  if (auto* button = GetObject().GetComponent<eng::UIButtonBase>()) button->onClick.Remove(listener_);
}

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
