#pragma once
// The look of coins, drawn by code in the style of the board's art: a minted gold coin lit from
// the upper left (a bevelled rim, a sunken face with an embossed star, a glossy highlight), and
// the counter's pill, a dark rounded bar over a soft shadow.
#include "engine/present/Picture.h"

namespace nUI::nButtonCoin::art {

// A coin `diameter` pixels across, shown at `pixelsPerUnit` pixels per canvas unit.
eng::PicturePtr CoinPicture(int diameter, float pixelsPerUnit);

// The pill behind the counter's number: nine-sliced so it stretches to any width. Its picture
// reaches PillMargin() canvas units beyond the pill on every side (room for the shadow).
eng::PicturePtr PillPicture(float heightUnits, float pixelsPerUnit);
float PillMargin();

}  // namespace nUI::nButtonCoin::art
