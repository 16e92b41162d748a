/*
 * Keeps a label on the stored coin balance by subscribing while enabled.
 */
#include "ui/coins/UiButtonCoin.h"

#include <string>

#include "engine/present/ui/UIText.h"
#include "playerdata/PersistentData.h"

namespace nUI::nButton {

void UiButtonCoin::OnEnable() {
  coinChange_ = nController::PersistentData::Coin().onValueChange.Connect([this] { ShowBalance(); });
  // Changes made while the label was disabled were missed, so it is refreshed here.
  ShowBalance();
}

void UiButtonCoin::OnDisable() { coinChange_.Reset(); }

void UiButtonCoin::ShowBalance() {
  if (txtCoin) txtCoin->SetText(std::to_string(nController::PersistentData::Coin().Value()));
}

}  // namespace nUI::nButton
