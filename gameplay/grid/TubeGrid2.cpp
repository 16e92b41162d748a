/*
 * Lays the object's children out as a grid, in a routine that Reposition starts. Cell indexes in
 * the log and in the positions both divide by the clamped row length, so a zero or negative `row`
 * gives one child per line instead of a division by zero.
 */
#include "gameplay/grid/TubeGrid2.h"

#include <string>

#include "engine/core/Log.h"
#include "gameplay/grid/GridEvents.h"

namespace nGrid {

void TubeGrid2::Reposition() { StartRoutine(corouReposition()); }

int TubeGrid2::RowLength() const { return row > 0 ? row : 1; }

eng::Vec3 TubeGrid2::CellPosition(int index) const {
  const int perLine = RowLength();
  return {spacingWidth * float(index % perLine), spacingHeight * float(index / perLine), 0};
}

eng::Routine TubeGrid2::corouReposition() {
  co_await eng::WaitSeconds(kSettleDelay);
  if (row <= 0) eng::Log::Warning("Capture grid row length " + std::to_string(row) + " is not positive; using 1");
  eng::Log::Info("Row: " + std::to_string(row) + " Col: " + std::to_string(col));
  const int perLine = RowLength();
  for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
    const int index = int(i);
    eng::Log::Info("Child " + std::to_string(index) + ": " + std::to_string(index % perLine) + ", " +
                   std::to_string(index / perLine));
    GetObject().Child(i)->GetTransform().SetLocalPosition(CellPosition(index));
  }
  co_await eng::NextFrame();
  nEvent::EventAnimateTubeSizeDone::Trigger();
}

}  // namespace nGrid
