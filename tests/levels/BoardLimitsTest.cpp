// The level reader refuses what the board cannot show; the board's pools must be as large as
// the limits it refuses by, or a record the reader lets through would not fit.
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "levels/format/BoardLimits.h"

static_assert(nDataConfig::kBoardLimits.maxTubes == nGameplay::TubeContainer::kPlayerPoolSize,
              "the board's pool of tubes and the level reader's tube limit differ");
static_assert(nDataConfig::kBoardLimits.maxSlots == nGameplay::Tube::kSlotCount,
              "a tube's slot anchors and the level reader's slot limit differ");
