/*
 * Reads the tube width from the skin config in use, or the default without one.
 */
#include "gameplay/grid/TubeWidth.h"

#include "playerdata/SkinManager.h"
#include "playerdata/items/TubeConfig.h"

namespace nGrid {

float UsingTubeWidth() {
  const auto& tube = nController::SkinManager::UsingTubeConfig;
  return tube ? tube->tubeWidth : kDefaultTubeWidth;
}

}  // namespace nGrid
