#pragma once
// Layout groups: components that place their object's children. They run when the canvas
// lays out (before drawing and before hit tests), parents before children, so a group inside
// a group sees its final size. Only active children with a UIRect that does not ignore layout
// take part; a group sets their anchors to its upper-left corner and their positions (and
// sizes, where it controls them), and keeps their pivots.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class UIRect;

// Anything the canvas's layout passes run: pass 0 are the groups, pass 1 what depends on the
// finished sizes (scroll views).
class UILayoutController {
 public:
  virtual ~UILayoutController() = default;
  virtual void ApplyLayout() = 0;
  virtual int LayoutPass() const { return 0; }
};

struct UIPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class UIChildAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// Children stacked from the top, one below the other.
class UIVerticalLayout : public Component, public UILayoutController {
 public:
  UIPadding padding;
  float spacing = 0;
  UIChildAlignment childAlignment = UIChildAlignment::UpperCenter;
  // Children take the inner width (the width minus the padding); off: they keep their width
  // and sit left, centred or right by the alignment.
  bool controlChildWidth = true;
  // The group's own height follows its content (a scroll view's list).
  bool fitHeightToContent = false;

  void ApplyLayout() override;
};

// Children in cells of one size, left to right and then downwards.
class UIGridLayout : public Component, public UILayoutController {
 public:
  UIPadding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Columns per row; 0: as many as fit the inner width (at least one).
  int columnCount = 0;
  UIChildAlignment childAlignment = UIChildAlignment::UpperLeft;
  bool fitHeightToContent = false;

  // Columns the grid uses for its current width.
  int Columns() const;
  void ApplyLayout() override;
};

// Places a child with its top-left corner at `topLeft` (own units of the group, from the
// group's upper-left corner, y down) and the given size. Used by the groups.
void PlaceInGroup(UIRect& child, Vec2 topLeft, Vec2 size);

}  // namespace eng
