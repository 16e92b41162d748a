#pragma once
// A scrolling container for long lists. Its own rectangle is the viewport (it clips its
// children, and a UIRectMask is added for that when missing); `content` is a child UIRect,
// usually a vertical or grid layout that fits its height to its items, anchored at the top.
//
// Dragging anywhere on the viewport (including its buttons, once the finger moves past the
// drag threshold) moves the content, never past its ends. When the finger lifts the content
// glides on with the drag's speed and slows down (inertia, optional). The scroll position is
// 0..1 on each axis: vertical 1 at the top of the content and 0 at its bottom; horizontal 0 at
// its left and 1 at its right. Content smaller than the viewport stays at the top-left.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/present/ui/UILayout.h"
#include "engine/present/ui/UIPointer.h"

namespace eng {

class UIRect;

class UIScrollView : public Component, public UIPointerHandler, public UILayoutController {
 public:
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Share of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;

  UIRect* Content() const { return content_.Get(); }
  void SetContent(UIRect* content);

  float VerticalPosition() const;
  void SetVerticalPosition(float position);
  float HorizontalPosition() const;
  void SetHorizontalPosition(float position);
  Vec2 Velocity() const { return velocity_; }  // canvas units per second
  void StopMovement() { velocity_ = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  bool WantsDrag() const override { return true; }
  void OnBeginDrag(const UIPointerEventData& event) override;
  void OnDrag(const UIPointerEventData& event) override;
  void OnEndDrag(const UIPointerEventData& event) override;

  int LayoutPass() const override { return 1; }
  void ApplyLayout() override;  // keeps the content inside its range

 private:
  struct Extent {
    Rect view;     // the viewport, own units
    Rect content;  // the content, in the viewport's units
  };
  bool GetExtent(Extent& out) const;
  void MoveContent(Vec2 delta);
  void Clamp();

  Ref<UIRect> content_;
  Vec2 velocity_{0, 0};
  Vec2 dragThisFrame_{0, 0};
  bool dragging_ = false;
};

}  // namespace eng
