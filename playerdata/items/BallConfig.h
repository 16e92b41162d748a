#pragma once
// Ball skins. Each record has a picture and a colour per ball colour id (the ids of the level
// files, 1 and up; index 0 is never drawn) and the cover that lies over hidden balls.
//
// Fields after the base fields:
//   "ballByIds"  [null, "path of id 1", "path of id 2", ...]
//   "colorByIds" [null, "#RRGGBB", ...]  same length as ballByIds; tints the completion
//                confetti (its alpha is ignored)
//   "coverImg"   path of the hidden-ball cover
#include <vector>

#include "engine/core/Math.h"
#include "playerdata/items/ItemCatalogue.h"

namespace nDataConfig::nItemConfig {

class BallConfig : public BaseItemConfig, public ItemCatalogue<BallConfig> {
 public:
  static constexpr const char* kResourcePath = "ItemConfigs/BallConfigs";
  static constexpr const char* kKindName = "Ball";

  std::string GetItemStr() const override { return "Ball"; }
  eItemType GetItemType() const override { return eItemType::Ball; }
  bool IsPreviewFullFrame() const override { return false; }

  std::vector<ItemPicture> ballByIds;  // index = colour id
  std::vector<eng::Color> colorByIds;  // index = colour id
  ItemPicture coverImg;

  // The highest colour id this skin draws.
  int MaxBallId() const { return int(ballByIds.size()) - 1; }
  // The picture of a colour id; nullptr for id 0 and ids the skin does not have.
  eng::PicturePtr GetBallPicture(int id) const;
  // The colour of a colour id with alpha 1; white for ids the skin does not have.
  eng::Color GetBallColor(int id) const;

  void ReadFields(ItemRecordReader& reader);
};

}  // namespace nDataConfig::nItemConfig
