#include "engine/present/ui/UIRect.h"

#include <algorithm>

#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIWorldBridge.h"

namespace eng {

UIRect& RequireRect(Object& object) {
  if (auto* rect = object.GetComponent<UIRect>()) return *rect;
  return object.AddComponent<UIRect>();
}

void UIRect::SetOffsetMin(Vec2 offset) {
  const Vec2 change = offset - OffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += Vec2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)};
}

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

void UIRect::SetSize(Vec2 size) {
  const Vec2 current = Size();
  sizeDelta_ += size - current;
}

bool UIRect::IsCanvasRoot() const { return GetObject().GetComponent<Canvas>() != nullptr; }

Canvas* UIRect::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

UIRect* UIRect::ParentRect() const {
  if (IsCanvasRoot()) return nullptr;
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* rect = o->GetComponent<UIRect>()) return rect;
  return nullptr;
}

UIRect::ParentSpace UIRect::GetParentSpace() const {
  if (UIRect* parent = ParentRect()) return {parent->LocalRect(), parent->LocalToCanvas()};
  // Outside any parent rectangle: the canvas area (or nothing) is the parent.
  const Canvas* canvas = GetCanvas();
  const Vec2 area = canvas ? canvas->Size() : Vec2{0, 0};
  return {Rect{0, 0, area.x, area.y}, UIMatrix{}};
}

Vec2 UIRect::SizeIn(const Rect& parentRect) const {
  return {parentRect.w * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentRect.h * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 UIRect::Size() const {
  if (IsCanvasRoot()) return GetCanvas()->Size();
  return SizeIn(GetParentSpace().rect);
}

Rect UIRect::LocalRectIn(const Rect& parentRect) const {
  const Vec2 size = SizeIn(parentRect);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect UIRect::LocalRect() const {
  if (IsCanvasRoot()) {
    const Vec2 area = GetCanvas()->Size();
    return {0, 0, area.x, area.y};
  }
  return LocalRectIn(GetParentSpace().rect);
}

UIMatrix UIRect::LocalToParentIn(const Rect& parentRect) const {
  const Vec2 anchorLow{parentRect.x + anchorMin_.x * parentRect.w, parentRect.y + anchorMin_.y * parentRect.h};
  const Vec2 anchorHigh{parentRect.x + anchorMax_.x * parentRect.w, parentRect.y + anchorMax_.y * parentRect.h};
  const Vec2 span = anchorHigh - anchorLow;
  const Vec2 pivotAt = anchorLow + Vec2{span.x * pivot_.x, span.y * pivot_.y} + anchoredPosition_;
  const Transform& t = GetObject().GetTransform();
  const Vec3 scale = t.LocalScale();
  return UIMatrix::Translate(pivotAt) * UIMatrix::Rotate(t.LocalRotation()) * UIMatrix::Scale({scale.x, scale.y});
}

UIMatrix UIRect::LocalToCanvas() const {
  if (IsCanvasRoot()) return {};
  const ParentSpace parent = GetParentSpace();
  return parent.toCanvas * LocalToParentIn(parent.rect);
}

UIMatrix UIRect::LocalToScreen() const {
  const Canvas* canvas = GetCanvas();
  const UIMatrix toScreen = canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{};
  return toScreen * LocalToCanvas();
}

std::array<Vec2, 4> UIRect::ScreenCorners() const {
  const Rect r = LocalRect();
  const UIMatrix m = LocalToScreen();
  return {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x, r.y + r.h})};
}

namespace {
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
  const Rect r = LocalRect();
  const UIMatrix m = LocalToCanvas();
  return BoundsOf({m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                   m.Apply({r.x, r.y + r.h})});
}

Rect UIRect::ScreenRect() const { return BoundsOf(ScreenCorners()); }

Vec2 UIRect::ScreenToLocal(Vec2 screen) const { return LocalToScreen().Inverse().Apply(screen); }

bool UIRect::ContainsScreenPoint(Vec2 screen) const {
  const UIMatrix m = LocalToScreen();
  if (!m.IsInvertible()) return false;  // scaled to nothing
  return LocalRect().Contains(m.Inverse().Apply(screen));
}

Vec2 UIRect::ScreenPosition() const { return LocalToScreen().Apply({0, 0}); }

void UIRect::SetScreenPosition(Vec2 screen) {
  if (IsCanvasRoot()) return;
  const Canvas* canvas = GetCanvas();
  const UIMatrix toScreen = canvas ? canvas->CanvasToScreenMatrix() : UIMatrix{};
  const ParentSpace parent = GetParentSpace();
  const UIMatrix parentToScreen = toScreen * parent.toCanvas;
  if (!parentToScreen.IsInvertible()) return;
  const Vec2 wantedInParent = parentToScreen.Inverse().Apply(screen);
  const Vec2 nowInParent = LocalToParentIn(parent.rect).Apply({0, 0});
  anchoredPosition_ += wantedInParent - nowInParent;
}

Vec3 UIRect::WorldPosition() const { return UIWorldBridge::ScreenToWorld(ScreenPosition()); }

void UIRect::SetWorldPosition(Vec3 world) { SetScreenPosition(UIWorldBridge::WorldToScreen(world)); }

}  // namespace eng
