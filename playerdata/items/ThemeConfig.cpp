/*
 * Reads a theme's background picture and the way it fills the screen, and names the image types.
 */
#include "playerdata/items/ThemeConfig.h"

namespace nDataConfig::nItemConfig {

void ThemeConfig::ReadFields(ItemRecordReader& reader) {
  themeImg = reader.Picture("themeImg");
  // Leaving the field out gives Simple, but a value that matches none of the four names marks the
  // record malformed.
  imageType = reader.Choice("imageType",
                            {{"Simple", eng::ImageType::Simple},
                             {"Sliced", eng::ImageType::Sliced},
                             {"Tiled", eng::ImageType::Tiled},
                             {"Filled", eng::ImageType::Filled}},
                            eng::ImageType::Simple);
}

// The four spellings match the names ReadFields accepts, so they can be read back; "Unknown"
// cannot.
const char* ToString(eng::ImageType type) {
  switch (type) {
    case eng::ImageType::Simple: return "Simple";
    case eng::ImageType::Sliced: return "Sliced";
    case eng::ImageType::Tiled: return "Tiled";
    case eng::ImageType::Filled: return "Filled";
  }
  return "Unknown";
}

}  // namespace nDataConfig::nItemConfig
