/*
 * Computes the centre of each cell and walks the rows with one running index, stopping when the
 * children run out.
 */
#include "gameplay/grid/GridManager.h"

namespace nGrid {

eng::Vec3 GridManager::CellPosition(int column, int row) const {
  const eng::Vec2 pitch = elementSize + spacing;
  // No gap follows the last cell: three columns of 2 with spacing 2 span 10, which puts column 0
  // at -4.
  const eng::Vec2 whole{pitch.x * float(columns) - spacing.x, pitch.y * float(rows) - spacing.y};
  return {elementSize.x / 2 + pitch.x * float(column) - whole.x / 2,
          elementSize.y / 2 + pitch.y * float(row) - whole.y / 2, 0};
}

void GridManager::Arrange() {
  const eng::Object& self = GetObject();
  size_t index = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c, ++index) {
      if (index >= self.ChildCount()) return;
      eng::Object* child = self.Child(index);
      child->GetTransform().SetLocalPosition(child->ActiveSelf() ? CellPosition(c, r) : eng::Vec3{});
    }
}

}  // namespace nGrid
