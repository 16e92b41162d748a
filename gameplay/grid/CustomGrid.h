#pragma once
// Small layout components that arrange the children of their own object.
//
// CustomGrid: a centred grid of colCount columns and rowCount rows, filled row by row from the
// top-left, kept in place every frame. Only the first rowCount x colCount children take part;
// an inactive child keeps its cell empty.
// CustomGridHorizontal / CustomGridVertical: the active children in a line through the object,
// on Reposition(). pivotOffset 0 starts the line at the object, 1 ends it there, 0.5 centres it.
#include "engine/core/Engine.h"

namespace nGrid {

class CustomGrid : public eng::Component {
 public:
  eng::Vec2 spacing{2, 2};
  int rowCount = 3;
  int colCount = 3;

  void Arrange();
  // Local position of cell i.
  eng::Vec3 CellPosition(int index) const;

 protected:
  void Start() override { Arrange(); }
  void Update() override { Arrange(); }
};

class CustomGridHorizontal : public eng::Component {
 public:
  float spacing = 1.8f;
  float pivotOffset = 0.5f;

  void Reposition();
};

class CustomGridVertical : public eng::Component {
 public:
  float spacing = 2.0f;
  float pivotOffset = 0.5f;

  void Reposition();
};

}  // namespace nGrid
