#pragma once
// Lid skins: the lid that closes a completed tube.
//
// Fields after the base fields:
//   "lidImg"  path of the lid picture
#include "playerdata/items/ItemCatalogue.h"

namespace nDataConfig::nItemConfig {

class LidConfig : public BaseItemConfig, public ItemCatalogue<LidConfig> {
 public:
  static constexpr const char* kResourcePath = "ItemConfigs/LidConfigs";
  static constexpr const char* kKindName = "Lid";

  std::string GetItemStr() const override { return "Lid"; }
  eItemType GetItemType() const override { return eItemType::Lid; }
  bool IsPreviewFullFrame() const override { return false; }

  ItemPicture lidImg;

  void ReadFields(ItemRecordReader& reader) { lidImg = reader.Picture("lidImg"); }
};

}  // namespace nDataConfig::nItemConfig
