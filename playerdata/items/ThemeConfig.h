#pragma once
// Themes: the background behind the board.
//
// Fields after the base fields:
//   "themeImg"   path of the background picture
//   "imageType"  "Simple", "Sliced", "Tiled" or "Filled": how the picture fills the screen
#include "engine/present/ui/UIImageMesh.h"
#include "playerdata/items/ItemCatalogue.h"

namespace nDataConfig::nItemConfig {

class ThemeConfig : public BaseItemConfig, public ItemCatalogue<ThemeConfig> {
 public:
  static constexpr const char* kResourcePath = "ItemConfigs/ThemeConfigs";
  static constexpr const char* kKindName = "Theme";

  std::string GetItemStr() const override { return "Theme"; }
  eItemType GetItemType() const override { return eItemType::Theme; }
  bool IsPreviewFullFrame() const override { return true; }

  ItemPicture themeImg;
  eng::ImageType imageType = eng::ImageType::Simple;

  void ReadFields(ItemRecordReader& reader);
};

// The image type's name as the enumeration spells it: "Simple", "Sliced", "Tiled", "Filled".
const char* ToString(eng::ImageType type);

}  // namespace nDataConfig::nItemConfig
