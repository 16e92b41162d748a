#pragma once
// What the board can show. The level reader refuses a record beyond these limits, and the
// board's own pools are sized to them.
namespace nDataConfig {

struct BoardLimits {
  int maxTubes = 20;     // tubes in the board's pool
  int maxSlots = 8;      // slot anchors of one tube, so its greatest capacity
  int maxColourId = 14;  // the ball skins picture ids 1..14 (index 0 is unused: an empty slot)
};

inline constexpr BoardLimits kBoardLimits{};

}  // namespace nDataConfig
