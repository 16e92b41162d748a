/*
 * Arranges child rects in a vertical list or a grid. Both layouts gather the participating
 * children, measure the content, set their own height if asked, and only then read their size to
 * share out free space by alignment. Positions are worked out from the top left corner with y
 * going down; PlaceInGroup converts them for the child.
 */
#include "engine/present/ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/present/ui/UIRect.h"

namespace eng {

namespace {

// Skipped children leave no gap; the others keep their order in the parent.
std::vector<UIRect*> LaidOutChildren(const Object& group) {
  std::vector<UIRect*> out;
  for (size_t i = 0; i < group.ChildCount(); ++i) {
    Object* child = group.Child(i);
    if (!child->ActiveSelf()) continue;
    UIRect* rect = child->GetComponent<UIRect>();
    if (rect && !rect->IgnoreLayout()) out.push_back(rect);
  }
  return out;
}

// 0 left/upper, 0.5 centre/middle, 1 right/lower.
float HorizontalShare(UIChildAlignment a) { return float(int(a) % 3) * 0.5f; }
// Relies on the enum listing three columns per row: value 5 is column 2 and row 1, giving shares 1
// and 0.5.
float VerticalShare(UIChildAlignment a) { return float(int(a) / 3) * 0.5f; }

}  // namespace

void PlaceInGroup(UIRect& child, Vec2 topLeft, Vec2 size) {
  const Vec2 pivot = child.Pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(size);
  // The position refers to the pivot and y goes up: top left (10, 20), size (100, 40) and a
  // centred pivot give (60, -40).
  child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1 - pivot.y) * size.y});
}

void UIVerticalLayout::ApplyLayout() {
  UIRect& own = RequireRect(GetObject());
  const std::vector<UIRect*> children = LaidOutChildren(GetObject());
  float content = padding.top + padding.bottom;
  // Spacing counts only between children: three of height 20 with spacing 5 add 70 to the padding.
  for (size_t i = 0; i < children.size(); ++i) content += children[i]->Size().y + (i > 0 ? spacing : 0);
  if (fitHeightToContent) own.SetHeight(content);

  const Vec2 size = own.Size();
  const float innerWidth = std::max(0.0f, size.x - padding.left - padding.right);
  // Content taller than the group has no free space to share and starts at the top padding.
  float y = padding.top + std::max(0.0f, size.y - content) * VerticalShare(childAlignment);
  for (UIRect* child : children) {
    const Vec2 childSize = child->Size();
    // A controlled child fills the inner width, so horizontal alignment then has no effect.
    const float width = controlChildWidth ? innerWidth : childSize.x;
    const float x = padding.left + (innerWidth - width) * HorizontalShare(childAlignment);
    PlaceInGroup(*child, {x, y}, {width, childSize.y});
    y += childSize.y + spacing;
  }
}

int UIGridLayout::Columns() const {
  if (columnCount > 0) return columnCount;
  const UIRect* own = GetObject().GetComponent<UIRect>();
  const float inner = (own ? own->Size().x : 0) - padding.left - padding.right;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // n columns have n - 1 gaps, so one extra spacing makes the division even: inner 320, cells 100
  // and spacing 10 give 330 / 110 = 3. The small addition absorbs rounding, and the minimum of 1
  // keeps a narrow group at one column.
  return std::max(1, int(std::floor((inner + spacing.x) / step + 1e-4f)));
}

void UIGridLayout::ApplyLayout() {
  UIRect& own = RequireRect(GetObject());
  const std::vector<UIRect*> children = LaidOutChildren(GetObject());
  const int columns = Columns();
  const int count = int(children.size());
  // Rounds up: 7 children in 3 columns need 3 rows.
  const int rows = (count + columns - 1) / columns;
  // Unfilled columns are left out of the width, so two cells in a five-column grid are aligned as
  // two.
  const int usedColumns = std::min(columns, count);
  const float gridWidth = usedColumns * cellSize.x + std::max(usedColumns - 1, 0) * spacing.x;
  const float gridHeight = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  if (fitHeightToContent) own.SetHeight(gridHeight + padding.top + padding.bottom);

  const Vec2 size = own.Size();
  const float freeX = std::max(0.0f, size.x - padding.left - padding.right - gridWidth);
  const float freeY = std::max(0.0f, size.y - padding.top - padding.bottom - gridHeight);
  const float left = padding.left + freeX * HorizontalShare(childAlignment);
  const float top = padding.top + freeY * VerticalShare(childAlignment);
  for (int i = 0; i < count; ++i) {
    const int column = i % columns, row = i / columns;
    PlaceInGroup(*children[size_t(i)],
                 {left + column * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace eng
