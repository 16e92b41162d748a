#pragma once
// Base of the UI elements that draw (images, texts). A graphic draws its object's rectangle,
// before the object's children; with its raycast target switch on it also catches taps there.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/present/RenderContext.h"
#include "engine/present/ui/UIMatrix.h"

namespace eng {

// What the canvas hands a graphic when it draws it.
struct UIDrawArgs {
  RenderContext& context;
  Rect localRect;       // the element's rectangle in its own units
  UIMatrix toScreen;    // own units -> screen pixels
  float alpha = 1;      // the product of the CanvasGroups above
  float canvasScale = 1;  // screen pixels per canvas unit
};

class UIGraphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  virtual void DrawUI(const UIDrawArgs& args) = 0;
  // Whether a point of the element's own space counts as on it (default: its rectangle).
  virtual bool HitsLocalPoint(Vec2 local, const Rect& localRect) const { return localRect.Contains(local); }

 protected:
  explicit UIGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::White();
  bool raycastTarget_;
};

// Clips everything below its object to its rectangle (the screen box around it when the
// element is turned). Taps outside the rectangle miss the clipped elements too.
class UIRectMask : public Component {};

// The corners of a local rectangle on screen, in the order the draw calls expect
// (top-left, top-right, bottom-right, bottom-left of the picture).
inline Quad ScreenQuadOf(const Rect& local, const UIMatrix& toScreen) {
  return Quad{{toScreen.Apply({local.x, local.y + local.h}), toScreen.Apply({local.x + local.w, local.y + local.h}),
               toScreen.Apply({local.x + local.w, local.y}), toScreen.Apply({local.x, local.y})}};
}

}  // namespace eng
