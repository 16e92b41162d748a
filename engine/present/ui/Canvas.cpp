/*
 * Lays out, draws and hit-tests a tree of UI objects. Draw and Raycast both run the layout first
 * and then walk the tree from RootNode, with ChildNode deriving each element's rectangle, matrix,
 * group settings and clip from its parent's, so both see the same geometry. Scale ties canvas
 * units to window pixels and is worked out afresh on each call, so a resized window needs no
 * notification. RaycastAll goes through the canvases in the reverse of their drawing order.
 */
#include "engine/present/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/present/ui/UIGraphic.h"
#include "engine/present/ui/UIInput.h"
#include "engine/present/ui/UILayout.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIWorldBridge.h"

namespace eng {

// ---- geometry helpers -----------------------------------------------------------------------

ScreenRect ScreenBoundsOf(const Rect& local, const UIMatrix& toScreen) {
  const Vec2 corners[4] = {toScreen.Apply({local.x, local.y}), toScreen.Apply({local.x + local.w, local.y}),
                           toScreen.Apply({local.x + local.w, local.y + local.h}),
                           toScreen.Apply({local.x, local.y + local.h})};
  // The matrix may flip or turn the rectangle, so no corner can be taken as the smallest; the
  // result is the upright box around all four.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that don't meet give a size of zero, not a negative one: spans 0..10 and 20..30
  // give left 20 and width 0.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool HasRectMask(const Object& object) {
  for (UIRectMask* mask : object.GetComponents<UIRectMask>())
    if (mask->Enabled()) return true;
  return false;
}

UINode ChildNode(Object& object, const UINode& parent) {
  UINode node = parent;  // an object without a rectangle shares its parent's
  node.object = &object;
  if (const UIRect* rect = object.GetComponent<UIRect>()) {
    // Both the rectangle and the matrix are worked out from the parent's rectangle, so a parent
    // must be resolved before its children.
    node.localRect = rect->LocalRectIn(parent.localRect);
    node.toScreen = parent.toScreen * rect->LocalToParentIn(parent.localRect);
  }
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->Enabled()) continue;
    node.group.alpha *= group->Alpha();
    node.group.interactable = node.group.interactable && group->Interactable();
    node.group.blocksTaps = node.group.blocksTaps && group->BlocksTaps();
  }
  // The clip uses the rectangle and matrix set above, so it must come after them. It covers the
  // masked element itself as well as everything below, and nested masks can only shrink it.
  if (HasRectMask(object)) {
    const ScreenRect own = ScreenBoundsOf(node.localRect, node.toScreen);
    node.clip = parent.clip ? Intersect(*parent.clip, own) : own;
  }
  return node;
}

// ---- scaling ----------------------------------------------------------------------------------

void Canvas::Awake() {
  RequireRect(GetObject());
  UIInput::EnsureInstalled();
}

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // A zero or negative side would make the scale meaningless; keep the last good value.
  if (resolution.x > 0 && resolution.y > 0) referenceResolution_ = resolution;
}

Vec2 Canvas::ScreenSize() const { return UIWorldBridge::ScreenSize(); }

float Canvas::Scale() const {
  const Vec2 screen = ScreenSize();
  // With no window area the logarithms below would have no finite value, and Size divides by this
  // result.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  const float byWidth = std::log2(screen.x / referenceResolution_.x);
  const float byHeight = std::log2(screen.y / referenceResolution_.y);
  if (expand_) return std::exp2(std::min(byWidth, byHeight));
  // Blending logarithms treats doubling and halving alike. With reference 1080 x 1920 and a 540 x
  // 1920 window the two are -1 and 0: match 0 gives 0.5, match 0.5 gives about 0.71, and expand
  // takes the smaller, 0.5.
  return std::exp2(Lerp(byWidth, byHeight, match_));
}

Vec2 Canvas::Size() const { return ScreenSize() / Scale(); }

UIMatrix Canvas::CanvasToScreenMatrix() const {
  const float s = Scale();
  // Canvas y runs up from the bottom edge and screen y runs down from the top, hence the negative
  // scale and the shift by the window's height.
  return {s, 0, 0, -s, 0, ScreenSize().y};
}

UINode Canvas::RootNode() {
  UINode root;
  root.object = &GetObject();
  const Vec2 size = Size();
  root.localRect = {0, 0, size.x, size.y};
  root.toScreen = CanvasToScreenMatrix();
  // WalkFrom stops at a nested canvas, so that canvas must collect the groups of its ancestors
  // here for them to affect it.
  root.group = CanvasGroup::Above(GetObject());
  return root;
}

// ---- layout -----------------------------------------------------------------------------------

namespace {
void RunLayoutPass(Object& root, int pass) {
  for (UILayoutController* controller : root.GetComponentsInChildren<UILayoutController>()) {
    // The controller interface is not itself a Component, so a cast is needed to ask whether it is
    // active.
    auto* component = dynamic_cast<Component*>(controller);
    if (component && component->IsActiveAndEnabled() && controller->LayoutPass() == pass) controller->ApplyLayout();
  }
}
}  // namespace

void Canvas::UpdateLayout() {
  if (!GetObject().ActiveInHierarchy()) return;
  RunLayoutPass(GetObject(), 0);
  // The second pass starts only when the whole first pass is done, so it works on rectangles
  // already placed.
  RunLayoutPass(GetObject(), 1);
}

void Canvas::UpdateAllLayouts() {
  for (Canvas* canvas : AllCanvases()) canvas->UpdateLayout();
}

std::vector<Canvas*> Canvas::AllCanvases() {
  std::vector<Canvas*> out;
  for (Drawable* d : Drawable::SortedForDrawing(DrawLayer::Overlay))
    if (auto* canvas = dynamic_cast<Canvas*>(d)) out.push_back(canvas);
  return out;
}

// ---- drawing ----------------------------------------------------------------------------------

void Canvas::Draw(RenderContext& context, const Camera& /*camera*/) {
  UpdateLayout();
  const float scale = Scale();
  // Used as a stack beside the walk. `leave` runs only for elements whose `enter` returned true,
  // so the early return below must stay ahead of push_back.
  std::vector<bool> pushed;  // per entered element: did it push a clip
  Walk(
      [&](const UINode& node) {
        if (node.group.alpha <= 0) return false;  // nothing below can show
        // A clip is inherited by every node under a mask; only the element that owns the mask
        // pushes it, and its descendants draw inside that push.
        const bool clips = node.clip && HasRectMask(*node.object);
        if (clips) context.PushClip(*node.clip);
        pushed.push_back(clips);
        // An empty clip skips the element's own graphics, but the walk still goes on to its
        // children.
        if (!node.clip || (node.clip->w > 0 && node.clip->h > 0)) {
          for (UIGraphic* graphic : node.object->GetComponents<UIGraphic>())
            if (graphic->Enabled()) {
              context.BeginPart(reinterpret_cast<uintptr_t>(graphic));
              graphic->DrawUI({context, node.localRect, node.toScreen, node.group.alpha, scale});
            }
        }
        return true;
      },
      [&](const UINode&) {
        if (pushed.back()) context.PopClip();
        pushed.pop_back();
      });
}

// ---- taps -------------------------------------------------------------------------------------

UIHit Canvas::Raycast(Vec2 screen) {
  UpdateLayout();
  UIHit best;
  Walk(
      [&](const UINode& node) {
        if (!node.group.interactable || !node.group.blocksTaps) return false;
        if (node.clip && !node.clip->Contains(screen)) return false;  // clipped away, with all below
        // A matrix without an inverse, such as one scaled to zero, cannot map the point back, so
        // the element itself is passed over.
        if (!node.toScreen.IsInvertible()) return true;
        const Vec2 local = node.toScreen.Inverse().Apply(screen);
        // The walk follows drawing order and a later hit replaces an earlier one, so what remains
        // is the graphic drawn on top.
        for (UIGraphic* graphic : node.object->GetComponents<UIGraphic>())
          if (graphic->Enabled() && graphic->RaycastTarget() && graphic->HitsLocalPoint(local, node.localRect))
            best = {node.object, graphic, this};
        return true;
      },
      [](const UINode&) {});
  return best;
}

UIHit Canvas::RaycastAll(Vec2 screen) {
  auto canvases = AllCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (UIHit hit = (*it)->Raycast(screen)) return hit;
  return {};
}

}  // namespace eng
