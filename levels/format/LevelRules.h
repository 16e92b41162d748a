#pragma once
// Rules of the level catalogue that need nothing but the level files' data: which levels are
// played with hidden balls, where the three maps are, how a level index walks the stages of a
// map, and how the remote pool number is read. The game's catalogue and the content tools share
// them.
#include <optional>
#include <string_view>

#include "levels/format/LevelFormat.h"

namespace nDataConfig {

// The three maps by resource path.
inline constexpr const char* kNormalMapResource = "data/mapdata";             // normal levels, pool 1
inline constexpr const char* kNormalMap2Resource = "data3/mapdata";           // normal levels, every other pool
inline constexpr const char* kSpecialMapResource = "data_specified_level/mapdata";  // special levels

// A normal level is a hide level when its zero-based index a >= 4 and (a - 4) % 3 == 0, i.e.
// the shown levels 5, 8, 11, ... Special levels never are.
bool IsHideLevel(int playingLevel);

// Where a zero-based level index lands in a map: the stage and the record within it. The walk
// moves on while the index is at least the stage's "level_count", but never past the last
// stage, so indexes beyond the map repeat the last stage's records cyclically.
struct StagePosition {
  int stage = 0;
  int record = 0;
  friend bool operator==(const StagePosition&, const StagePosition&) = default;
};
// nullopt when the map has no stages, or its last stage has no levels to cycle through.
std::optional<StagePosition> WalkStages(const MapData& map, int index);

// Integer text the way the remote values are read: optional white space and sign around
// decimal digits; anything else (the empty text included) gives 0.
int ParsePoolNumber(std::string_view text);

}  // namespace nDataConfig
