/*
 * Fills a ball skin from its catalogue record and looks up pictures and colours by colour id,
 * answering an id outside the tables with a null picture or white instead of reading out of range.
 */
#include "playerdata/items/BallConfig.h"

namespace nDataConfig::nItemConfig {

eng::PicturePtr BallConfig::GetBallPicture(int id) const {
  if (id <= 0 || id >= int(ballByIds.size())) return nullptr;
  return ballByIds[size_t(id)].Get();
}

eng::Color BallConfig::GetBallColor(int id) const {
  if (id < 0 || id >= int(colorByIds.size())) return eng::Color::White();
  eng::Color color = colorByIds[size_t(id)];
  color.a = 1;
  return color;
}

void BallConfig::ReadFields(ItemRecordReader& reader) {
  ballByIds = reader.PicturesById("ballByIds");
  colorByIds = reader.ColorsById("colorByIds");
  coverImg = reader.Picture("coverImg");
  // The sizes are compared only while the record is still good, because a table that failed to
  // read comes back empty and would differ for that reason alone.
  if (reader.Ok() && ballByIds.size() != colorByIds.size())
    reader.Fail("\"ballByIds\" has " + std::to_string(ballByIds.size()) + " entries but \"colorByIds\" has " +
                std::to_string(colorByIds.size()));
}

}  // namespace nDataConfig::nItemConfig
