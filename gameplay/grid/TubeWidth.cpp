#include "gameplay/grid/TubeWidth.h"

namespace nGrid {

// Every tube skin shipped so far has the default width.
float UsingTubeWidth() { return kDefaultTubeWidth; }

}  // namespace nGrid
