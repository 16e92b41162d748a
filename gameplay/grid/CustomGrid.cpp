/*
 * Computes positions for three layouts. The grid ties child i to cell i in local space, while the
 * two lines first gather the active children and then place them in world space, so a hidden child
 * leaves no gap in a line.
 */
#include "gameplay/grid/CustomGrid.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace nGrid {

namespace {

std::vector<eng::Object*> ActiveChildren(const eng::Object& parent) {
  std::vector<eng::Object*> out;
  for (size_t i = 0; i < parent.ChildCount(); ++i)
    if (eng::Object* child = parent.Child(i); child->ActiveSelf()) out.push_back(child);
  return out;
}

}  // namespace

eng::Vec3 CustomGrid::CellPosition(int index) const {
  const int column = index % colCount, line = index / colCount;
  return {spacing.x * float(column) - spacing.x * float(colCount - 1) / 2,
          spacing.y * float(rowCount - 1) / 2 - spacing.y * float(line), 0};
}

void CustomGrid::Arrange() {
  const eng::Object& self = GetObject();
  if (self.ChildCount() == 0) {
    eng::Log::Warning("No child objects to arrange.");
    return;
  }
  // A grid without rows or columns has no cells (and no column count to divide by).
  const size_t cells = (rowCount > 0 && colCount > 0) ? size_t(rowCount) * size_t(colCount) : 0;
  const size_t used = std::min(self.ChildCount(), cells);
  for (size_t i = 0; i < used; ++i) {
    eng::Object* child = self.Child(i);
    if (child->ActiveSelf()) child->GetTransform().SetLocalPosition(CellPosition(int(i)));
  }
}

void CustomGridHorizontal::Reposition() {
  const std::vector<eng::Object*> children = ActiveChildren(GetObject());
  const eng::Vec3 own = GetTransform().Position();
  // The count becomes an int before 1 is subtracted, so an empty list gives -1 and not a huge
  // unsigned number. Three children at spacing 1.8 and pivot 0.5 start 1.8 to the left.
  const float start = own.x - spacing * float(int(children.size()) - 1) * std::clamp(pivotOffset, 0.0f, 1.0f);
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->GetTransform().SetPosition({start + spacing * float(i), own.y, own.z});
}

void CustomGridVertical::Reposition() {
  const std::vector<eng::Object*> children = ActiveChildren(GetObject());
  const eng::Vec3 own = GetTransform().Position();
  // Starts above the object and steps down, so the first child is topmost.
  const float start = own.y + spacing * float(int(children.size()) - 1) * std::clamp(pivotOffset, 0.0f, 1.0f);
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->GetTransform().SetPosition({own.x, start - spacing * float(i), own.z});
}

}  // namespace nGrid
