#pragma once
// The coin counter of the game's screens: a dark pill at the top right of the canvas with a
// coin and the balance, and the coin that flies into it, both drawn by code. The controller
// object lies over the whole canvas, above the screens built before it, so flying coins pass
// over the board and every screen on their way to the counter.
#include <vector>

#include "engine/core/Object.h"
#include "ui/coins/CoinController.h"

namespace nUI::nButtonCoin {

inline constexpr const char* kFlyingCoinTemplate = "UI/FlyingCoin";

// Builds the counter and its controller on `canvas`; the counter shows while any of `showOn`
// shows. Call it after the screens are built.
CoinController& BuildCoinCounter(eng::Object& canvas, std::vector<lib::tarn::UI::BaseUI::PanelUI*> showOn);

}  // namespace nUI::nButtonCoin
