/*
 * Loads a tube skin's own fields from its record and derives the picture height that a ball
 * capacity needs.
 */
#include "playerdata/items/TubeConfig.h"

namespace nDataConfig::nItemConfig {

float TubeConfig::PictureHeight(int tubeSize) const {
  constexpr float kPerBall = 1.2f;
  // The tubeCreative flag changes only the fixed margin: 4 balls give 4.8 + 0.5 = 5.3, or 5.9 when
  // it is set.
  return kPerBall * float(tubeSize) + (tubeCreative ? 1.1f : 0.5f);
}

void TubeConfig::ReadFields(ItemRecordReader& reader) {
  tubeImg = reader.Picture("tubeImg");
  drawMode = reader.Choice("drawMode",
                           {{"Simple", eng::SpriteDrawMode::Simple},
                            {"Sliced", eng::SpriteDrawMode::Sliced},
                            {"Tiled", eng::SpriteDrawMode::Tiled}},
                           eng::SpriteDrawMode::Sliced);
  tubeWidth = reader.PositiveFloat("tubeWidth", kDefaultTubeWidth);
  tubeCreative = reader.Bool("tubeCreative", false);
}

}  // namespace nDataConfig::nItemConfig
