#pragma once
// Places the children of its object, when it starts, in a centred grid of equal cells: child
// r x columns + c goes to row r (upwards) and column c. An inactive child is parked at the
// object's origin; children beyond rows x columns are left alone.
#include "engine/core/Engine.h"

namespace nGrid {

class GridManager : public eng::Component {
 public:
  int rows = 3;
  int columns = 3;
  eng::Vec2 spacing{2, 2};
  eng::Vec2 elementSize{2, 2};

  void Arrange();
  // Local position of the cell at (column, row).
  eng::Vec3 CellPosition(int column, int row) const;

 protected:
  void Start() override { Arrange(); }
};

}  // namespace nGrid
