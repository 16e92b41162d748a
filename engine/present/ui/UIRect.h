#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors.
//
// Canvas units are the canvas's reference units (see Canvas), x to the right and y UP, with
// (0, 0) at the canvas's lower-left corner. Anchors are fractions of the parent's rectangle
// ((0, 0) its lower-left corner, (1, 1) its upper-right corner); the pivot is a fraction of the
// element's own rectangle. With anchorMin == anchorMax the element has a fixed size (sizeDelta)
// and sits with its pivot at the anchor point + anchoredPosition. With anchors apart the element
// stretches: its size is the anchored span + sizeDelta, and its edges are the anchor edges +
// OffsetMin / OffsetMax.
//
// The object's Transform adds its local scale and local rotation, both about the pivot (so a
// press-scale tween of the Transform works on UI elements). The Transform's local position is
// not used by UI elements: place them with the anchored position, or with SetScreenPosition /
// SetWorldPosition.
//
// Screen pixels have (0, 0) at the window's top-left corner and y DOWN, like pointer positions.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/present/ui/UIMatrix.h"

namespace eng {

class Canvas;

class UIRect : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  bool IgnoreLayout() const { return ignoreLayout_; }

  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  // Layout groups leave an element that ignores layout where it is.
  void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

  // Distance of the lower-left / upper-right edges from the lower-left / upper-right anchors.
  Vec2 OffsetMin() const { return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
  Vec2 OffsetMax() const {
    return anchoredPosition_ + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
  }
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);

  // Shorthands.
  void Stretch();  // fill the parent: anchors (0,0)-(1,1), pivot (0.5,0.5), both offsets 0
  // A fixed-size element: both anchors at `anchor`, the pivot, its position and size.
  void Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
  // Sets sizeDelta so the rectangle has this size in the current parent.
  void SetSize(Vec2 size);
  void SetWidth(float width) { SetSize({width, Size().y}); }
  void SetHeight(float height) { SetSize({Size().x, height}); }

  // Computed geometry.
  Vec2 Size() const;                // in canvas units, before the Transform's scale
  Rect LocalRect() const;           // own rectangle, relative to the pivot, in own units
  UIMatrix LocalToCanvas() const;   // own units -> canvas units
  UIMatrix LocalToScreen() const;   // own units -> screen pixels
  std::array<Vec2, 4> ScreenCorners() const;  // lower-left, lower-right, upper-right, upper-left
  Rect CanvasRect() const;          // bounds in canvas units (y up; x,y the lower-left corner)
  Rect ScreenRect() const;          // bounds in screen pixels (y down; x,y the top-left corner)
  bool ContainsScreenPoint(Vec2 screen) const;
  Vec2 ScreenToLocal(Vec2 screen) const;

  // The pivot's place on screen; setting it moves the anchored position (the Transform's
  // rotation and scale stay).
  Vec2 ScreenPosition() const;
  void SetScreenPosition(Vec2 screen);
  // The pivot as a point of the world seen by the main camera (depth 0), and the reverse.
  // Coins fly from one element to another by tweening this; world effects line up with it.
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 world);

  // The canvas this element belongs to (the nearest one up the hierarchy), or null.
  Canvas* GetCanvas() const;
  // The rectangle this one is placed in: the nearest UIRect up the hierarchy, or null at a
  // canvas root or outside any canvas.
  UIRect* ParentRect() const;
  bool IsCanvasRoot() const;

  // The same computations for a known parent rectangle (own units of the parent), used by the
  // canvas when it walks the whole tree at once.
  Vec2 SizeIn(const Rect& parentRect) const;
  Rect LocalRectIn(const Rect& parentRect) const;
  UIMatrix LocalToParentIn(const Rect& parentRect) const;

 private:
  // A rectangle in its own units and its map to canvas units.
  struct Space {
    Rect rect;
    UIMatrix toCanvas;
  };
  // The parent's space, worked out from the canvas down in one pass over the ancestors.
  Space GetParentSpace() const;
  Space GetOwnSpace() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  bool ignoreLayout_ = false;
};

// Every UIRect on the object, added when missing.
UIRect& RequireRect(Object& object);

}  // namespace eng
