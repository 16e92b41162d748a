#pragma once
// The door through which the item catalogues hand their first record (index 0 as loaded) to the
// first-run set-up of the player data. The catalogue code installs a source once its catalogues
// are loaded; until then, and for an empty catalogue, the answer is nullptr.
#include <functional>

#include "playerdata/items/BaseItemConfig.h"

namespace nDataConfig::nItemConfig {

using FirstItemSource = std::function<const BaseItemConfig*(eItemType type)>;

// Installs the source; an empty function removes it.
void SetFirstItemSource(FirstItemSource source);
// The first record of the catalogue of `type`, or nullptr when there is none.
const BaseItemConfig* FirstItemOf(eItemType type);

}  // namespace nDataConfig::nItemConfig
