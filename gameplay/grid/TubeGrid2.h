#pragma once
// The fixed grid of the capture build: children placed cell by cell, `row` of them per line,
// lines growing upwards. Reposition() waits 0.1 s (the tubes have just been built), places every
// child, waits one frame and fires EventAnimateTubeSizeDone so the camera fits the board.
#include "engine/core/Engine.h"

namespace nGrid {

class TubeGrid2 : public eng::Component {
 public:
  static constexpr float kSettleDelay = 0.1f;

  float spacingWidth = 2.0f;
  float spacingHeight = 7.0f;
  int row = 4;  // children per line
  int col = 4;  // lines (written to the log; the children's count decides the lines used)

  void Reposition();

  // Local position of child i.
  eng::Vec3 CellPosition(int index) const;

 private:
  eng::Routine corouReposition();
  int RowLength() const;
};

}  // namespace nGrid
