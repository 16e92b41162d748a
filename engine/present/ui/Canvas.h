#pragma once
// The root of a UI tree: a screen-space layer over the whole window, drawn above the world.
//
// The canvas is laid out in reference units: with a reference resolution of 1080 x 1920 and
// "match width" a 540-pixel-wide window shows the canvas at half scale, 1080 units across.
// MatchWidthOrHeight blends between matching the width (0) and the height (1) on a log scale,
// so a window of another shape keeps the chosen side and stretches the other.
//
// Drawing order: the canvas object's graphics, then its children depth first in child order,
// each object's graphics (in component order) before its children. A canvas further down the
// tree starts a layer of its own, drawn by its own sort order. Before drawing and before hit
// tests the canvas runs its layout groups (parents first) and then its scroll views.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/present/Drawable.h"
#include "engine/present/RenderContext.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIMatrix.h"

namespace eng {

class UIGraphic;
class UIRect;

// What a tap at a screen point lands on.
struct UIHit {
  Object* object = nullptr;     // the object of the graphic hit
  UIGraphic* graphic = nullptr;
  class Canvas* canvas = nullptr;
  explicit operator bool() const { return object != nullptr; }
};

// One element as the canvas sees it while walking the tree.
struct UINode {
  Object* object = nullptr;
  Rect localRect;                    // own units
  UIMatrix toScreen;                 // own units -> screen pixels
  CanvasGroup::Combined group;       // the groups at and above the element
  std::optional<ScreenRect> clip;    // the masks above (and at) the element, on screen
};

class Canvas : public Drawable {
 public:
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution);
  // 0: match the width, 1: match the height, between: a blend.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
  // Expand: the whole reference area stays on screen whatever the window's shape (the side that
  // would overflow is matched; the other side gains room). Overrides the match above.
  bool Expand() const { return expand_; }
  void SetExpand(bool expand) { expand_ = expand; }
  // Canvases draw in rising sort order (equal orders: creation order); taps try the highest first.
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  Vec2 ScreenSize() const;  // the window (or capture target), in pixels
  float Scale() const;      // screen pixels per canvas unit
  Vec2 Size() const;        // the canvas area, in canvas units

  UIMatrix CanvasToScreenMatrix() const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const { return CanvasToScreenMatrix().Apply(canvasPoint); }
  Vec2 ScreenToCanvas(Vec2 screenPoint) const { return CanvasToScreenMatrix().Inverse().Apply(screenPoint); }

  // Runs the layout groups, then the scroll views, of this canvas.
  void UpdateLayout();
  static void UpdateAllLayouts();

  // The topmost raycast target of this canvas under a screen point. Elements under a group
  // that is not interactable or does not block taps are skipped; so are the parts of elements
  // cut away by a mask.
  UIHit Raycast(Vec2 screen);
  // Over every canvas, the highest sort order first.
  static UIHit RaycastAll(Vec2 screen);
  // Active canvases in drawing order.
  static std::vector<Canvas*> AllCanvases();

  // Every element of the tree in drawing order. `enter` returns false to skip the element's
  // children; `leave` runs after an entered element's children.
  template <class Enter, class Leave>
  void Walk(Enter&& enter, Leave&& leave);

  int DrawOrder() const override { return sortOrder_; }
  DrawLayer Layer() const override { return DrawLayer::Overlay; }
  void Draw(RenderContext& context, const Camera& camera) override;
  void Awake() override;

 private:
  template <class Enter, class Leave>
  void WalkFrom(Object& object, const UINode& parent, Enter& enter, Leave& leave);
  UINode RootNode();

  Vec2 referenceResolution_{1080, 1920};
  float match_ = 0;
  bool expand_ = false;
  int sortOrder_ = 0;
};

// ---- template bodies ------------------------------------------------------------------------

ScreenRect ScreenBoundsOf(const Rect& local, const UIMatrix& toScreen);
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b);
bool HasRectMask(const Object& object);
UINode ChildNode(Object& object, const UINode& parent);

template <class Enter, class Leave>
void Canvas::Walk(Enter&& enter, Leave&& leave) {
  const UINode root = RootNode();
  if (!root.object || !root.object->ActiveInHierarchy()) return;
  if (!enter(root)) return;
  for (size_t i = 0; i < root.object->ChildCount(); ++i) WalkFrom(*root.object->Child(i), root, enter, leave);
  leave(root);
}

template <class Enter, class Leave>
void Canvas::WalkFrom(Object& object, const UINode& parent, Enter& enter, Leave& leave) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  if (object.GetComponent<Canvas>()) return;  // a layer of its own
  const UINode node = ChildNode(object, parent);
  if (!enter(node)) return;
  for (size_t i = 0; i < object.ChildCount(); ++i) WalkFrom(*object.Child(i), node, enter, leave);
  leave(node);
}

}  // namespace eng
