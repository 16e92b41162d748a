#pragma once
// The look of the shop's cells, one template per kind of item (resource paths
// "UIItems/UiItemTube", "UIItems/UiItemTheme", "UIItems/UiItemBall", "UIItems/UiItemLid"),
// each making a light card with the cell component of its kind on it:
//
//   ImgPreview                  the item's picture (themes a little larger)
//   GroupLock                   a veil over the picture with a padlock badge, and
//     LevelPill/TxtLevelUnlock  the level that opens it (not for coin items)
//   GroupBtnAds/BtnAds          green, a video sign and "CLAIM"
//   GroupButtonCoin/BtnCoin     orange, a coin and the price
//   GroupTick                   the in-use frame and its tick badge
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "playerdata/items/BaseItemConfig.h"

namespace nUI::nSkin {

inline constexpr const char* kTubeCellTemplate = "UIItems/UiItemTube";
inline constexpr const char* kThemeCellTemplate = "UIItems/UiItemTheme";
inline constexpr const char* kBallCellTemplate = "UIItems/UiItemBall";
inline constexpr const char* kLidCellTemplate = "UIItems/UiItemLid";

inline constexpr eng::Vec2 kCellSize{300, 360};
inline constexpr eng::Vec2 kCellSpacing{30, 30};

// Registers the four templates in `world` (again after a reset: the same builders).
void RegisterCellTemplates(eng::World& world);

// The template of a kind of item; nullptr for None.
const char* CellTemplateOf(nDataConfig::nItemConfig::eItemType type);

}  // namespace nUI::nSkin
