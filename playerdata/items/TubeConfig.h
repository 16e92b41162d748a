#pragma once
// Tube skins.
//
// Fields after the base fields:
//   "tubeImg"      path of the tube picture (pivot at its bottom centre; sliced pictures keep
//                  the round bottom and the lip and stretch the glass between)
//   "drawMode"     "Simple", "Sliced" or "Tiled": how the picture reaches the tube's height
//   "tubeWidth"    width in world units, default 1.47; also the board's column spacing
//   "tubeCreative" true for the taller picture rule (height + 1.1 instead of + 0.5), default false
#include "engine/present/SpriteRenderer.h"
#include "playerdata/items/ItemCatalogue.h"

namespace nDataConfig::nItemConfig {

class TubeConfig : public BaseItemConfig, public ItemCatalogue<TubeConfig> {
 public:
  static constexpr const char* kResourcePath = "ItemConfigs/TubeConfigs";
  static constexpr const char* kKindName = "Tube";
  static constexpr float kDefaultTubeWidth = 1.47f;

  std::string GetItemStr() const override { return "Tube"; }
  eItemType GetItemType() const override { return eItemType::Tube; }
  bool IsPreviewFullFrame() const override { return false; }

  ItemPicture tubeImg;
  eng::SpriteDrawMode drawMode = eng::SpriteDrawMode::Sliced;
  float tubeWidth = kDefaultTubeWidth;
  bool tubeCreative = false;

  // Height of the tube picture for a capacity: 1.2 per ball plus 0.5 (1.1 when tubeCreative).
  float PictureHeight(int tubeSize) const;

  void ReadFields(ItemRecordReader& reader);
};

}  // namespace nDataConfig::nItemConfig
