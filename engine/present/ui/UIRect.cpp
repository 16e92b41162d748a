/*
 * Computes where a UI element lies from its anchors, pivot, anchored position and sizeDelta
 * together with its Transform's scale and rotation. GetParentSpace folds the ancestor rectangles
 * from the canvas downwards, GetOwnSpace adds this element, and the size, corner, bounds and
 * hit-test queries read that result. Nothing is cached, so a setter takes effect on the next
 * query, and each such query walks the hierarchy again. The setters that take a target size or
 * screen point measure the present state first and add the difference to the stored fields.
 */
#include "engine/present/ui/UIRect.h"

#include <algorithm>
#include <vector>

#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIWorldBridge.h"

namespace eng {

// Reuses a rectangle that is already there, so repeated calls do not add a second one.
UIRect& RequireRect(Object& object) {
  if (auto* rect = object.GetComponent<UIRect>()) return *rect;
  return object.AddComponent<UIRect>();
}

// Moves the lower-left edges while the upper-right ones stay put. With pivot 0.5, sizeDelta 100
// and position 0, OffsetMin is -50; setting -30 gives change 20, sizeDelta 80 and position 10, so
// OffsetMax is still 10 + 40 = 50.
void UIRect::SetOffsetMin(Vec2 offset) {
  const Vec2 change = offset - OffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += Vec2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)};
}

// The mirror case: the size grows by the change, and the position takes the pivot's share of it so
// that OffsetMin stays the same.
void UIRect::SetOffsetMax(Vec2 offset) {
  const Vec2 change = offset - OffsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += Vec2{change.x * pivot_.x, change.y * pivot_.y};
}

void UIRect::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

void UIRect::Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

// Works for stretched elements too, because the anchored span is left alone. With a span of 300
// and sizeDelta -20 the size is 280; asking for 200 adds -80, giving sizeDelta -100.
void UIRect::SetSize(Vec2 size) {
  const Vec2 current = Size();
  sizeDelta_ += size - current;
}

bool UIRect::IsCanvasRoot() const { return GetObject().GetComponent<Canvas>() != nullptr; }

Canvas* UIRect::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

// Objects without a UIRect are skipped. Stopping at a canvas root keeps a canvas nested in another
// one from being placed by the outer rectangles.
UIRect* UIRect::ParentRect() const {
  if (IsCanvasRoot()) return nullptr;
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* rect = o->GetComponent<UIRect>()) return rect;
  return nullptr;
}

UIRect::Space UIRect::GetParentSpace() const {
  // The chain of rectangles above this one, up to the canvas root (or the top).
  std::vector<const UIRect*> chain;
  for (const UIRect* r = ParentRect(); r; r = r->ParentRect()) chain.push_back(r);
  const Canvas* canvas = GetCanvas();
  const Vec2 area = canvas ? canvas->Size() : Vec2{0, 0};
  // Outside any parent rectangle the canvas area (or nothing) is the parent.
  Space space{Rect{0, 0, area.x, area.y}, UIMatrix{}};
  // The chain was gathered from the nearest parent outwards, so it is read backwards: a rectangle
  // can only be resolved once its own parent's is known.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const UIRect& r = **it;
    if (r.IsCanvasRoot()) continue;  // the canvas area itself, already in place
    // Both values need the old space.rect, the parent of r. Assigning them one after the other
    // would feed r's own rectangle into LocalToParentIn.
    space = {r.LocalRectIn(space.rect), space.toCanvas * r.LocalToParentIn(space.rect)};
  }
  return space;
}

// A canvas root takes the whole canvas area with its origin at the lower-left corner; its own
// anchors, pivot and Transform are not consulted.
UIRect::Space UIRect::GetOwnSpace() const {
  if (IsCanvasRoot()) {
    const Vec2 area = GetCanvas()->Size();
    return {Rect{0, 0, area.x, area.y}, UIMatrix{}};
  }
  const Space parent = GetParentSpace();
  return {LocalRectIn(parent.rect), parent.toCanvas * LocalToParentIn(parent.rect)};
}

Vec2 UIRect::SizeIn(const Rect& parentRect) const {
  return {parentRect.w * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentRect.h * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 UIRect::Size() const {
  const Rect r = GetOwnSpace().rect;
  return {r.w, r.h};
}

// Puts the origin of own units at the pivot: a 200 x 100 element with pivot (0.5, 1) gets the
// rectangle (-100, -100, 200, 100).
Rect UIRect::LocalRectIn(const Rect& parentRect) const {
  const Vec2 size = SizeIn(parentRect);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect UIRect::LocalRect() const { return GetOwnSpace().rect; }

UIMatrix UIRect::LocalToParentIn(const Rect& parentRect) const {
  const Vec2 anchorLow{parentRect.x + anchorMin_.x * parentRect.w, parentRect.y + anchorMin_.y * parentRect.h};
  const Vec2 anchorHigh{parentRect.x + anchorMax_.x * parentRect.w, parentRect.y + anchorMax_.y * parentRect.h};
  const Vec2 span = anchorHigh - anchorLow;
  // The pivot sits at its own fraction of the anchored span. For a parent from x = -200 with width
  // 400, anchors 0 and 1, pivot 0.5 and position 10, this is -200 + 200 + 10 = 10.
  const Vec2 pivotAt = anchorLow + Vec2{span.x * pivot_.x, span.y * pivot_.y} + anchoredPosition_;
  const Transform& t = GetObject().GetTransform();
  const Vec3 scale = t.LocalScale();
  // Applied from right to left: scale, rotate, then move. The pivot is the local origin, so moving
  // any earlier would make the element turn and scale about another point.
  return UIMatrix::Translate(pivotAt) * UIMatrix::Rotate(t.LocalRotation()) * UIMatrix::Scale({scale.x, scale.y});
}

UIMatrix UIRect::LocalToCanvas() const { return GetOwnSpace().toCanvas; }

UIMatrix UIRect::LocalToScreen() const {
  const Canvas* canvas = GetCanvas();
  const UIMatrix toScreen = canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{};
  return toScreen * LocalToCanvas();
}

std::array<Vec2, 4> UIRect::ScreenCorners() const {
  const Space own = GetOwnSpace();
  const Rect r = own.rect;
  const Canvas* canvas = GetCanvas();
  const UIMatrix m = (canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{}) * own.toCanvas;
  return {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x, r.y + r.h})};
}

namespace {
// All four corners are needed, since rotation or the flipped screen y can make any of them the
// extreme one.
Rect BoundsOf(const std::array<Vec2, 4>& corners) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

Rect UIRect::CanvasRect() const {
  const Space own = GetOwnSpace();
  const Rect r = own.rect;
  const UIMatrix& m = own.toCanvas;
  return BoundsOf({m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                   m.Apply({r.x, r.y + r.h})});
}

Rect UIRect::ScreenRect() const { return BoundsOf(ScreenCorners()); }

// When the element is scaled to nothing, Inverse yields the identity and the screen point comes
// back unchanged.
Vec2 UIRect::ScreenToLocal(Vec2 screen) const { return LocalToScreen().Inverse().Apply(screen); }

bool UIRect::ContainsScreenPoint(Vec2 screen) const {
  const Space own = GetOwnSpace();
  const Canvas* canvas = GetCanvas();
  const UIMatrix m = (canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{}) * own.toCanvas;
  if (!m.IsInvertible()) return false;  // scaled to nothing
  // Testing in own units keeps the hit area exact for a rotated element, whose ScreenRect is
  // larger than its shape.
  return own.rect.Contains(m.Inverse().Apply(screen));
}

Vec2 UIRect::ScreenPosition() const { return LocalToScreen().Apply({0, 0}); }

// Works in the parent's units because anchoredPosition_ is added there. A pivot now at 30 and
// wanted at 50 moves the position by 20, whatever the anchors are. A canvas root, or a parent
// scaled to nothing, leaves the element as it is.
void UIRect::SetScreenPosition(Vec2 screen) {
  if (IsCanvasRoot()) return;
  const Canvas* canvas = GetCanvas();
  const UIMatrix toScreen = canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{};
  const Space parent = GetParentSpace();
  const UIMatrix parentToScreen = toScreen * parent.toCanvas;
  if (!parentToScreen.IsInvertible()) return;
  const Vec2 wantedInParent = parentToScreen.Inverse().Apply(screen);
  const Vec2 nowInParent = LocalToParentIn(parent.rect).Apply({0, 0});
  anchoredPosition_ += wantedInParent - nowInParent;
}

Vec3 UIRect::WorldPosition() const { return UIWorldBridge::ScreenToWorld(ScreenPosition()); }

void UIRect::SetWorldPosition(Vec3 world) { SetScreenPosition(UIWorldBridge::WorldToScreen(world)); }

}  // namespace eng
