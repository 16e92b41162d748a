#pragma once
// Pointer callbacks for UI components. A component that also derives from UIPointerHandler
// receives the presses and drags of the UI elements it sits on:
//   - a press goes to the first object, from the element hit upwards, with a handler that
//     wants presses; every such handler on that object is told;
//   - a drag (the pointer moving further than the drag threshold while down) goes to the
//     first object upwards with a handler that wants drags. A drag that starts ends the press
//     without a click (OnPointerUp with releasedOver false), so a list scrolls instead of
//     clicking the button the finger started on;
//   - a release reports whether it happened over the pressed object (hit again on it or on
//     something below it); only then follows OnPointerClick.
#include "engine/core/Math.h"

namespace eng {

class Canvas;
class Object;

struct UIPointerEventData {
  Vec2 screen;       // where the pointer is now (pixels, y down)
  Vec2 pressScreen;  // where it went down
  Vec2 delta;        // movement since the previous event (pixels)
  Canvas* canvas = nullptr;  // the canvas of the element pressed
};

class UIPointerHandler {
 public:
  virtual ~UIPointerHandler() = default;
  virtual bool WantsPress() const { return false; }
  virtual bool WantsDrag() const { return false; }

  virtual void OnPointerDown(const UIPointerEventData&) {}
  virtual void OnPointerUp(const UIPointerEventData&, bool /*releasedOver*/) {}
  virtual void OnPointerClick(const UIPointerEventData&) {}
  virtual void OnBeginDrag(const UIPointerEventData&) {}
  virtual void OnDrag(const UIPointerEventData&) {}
  virtual void OnEndDrag(const UIPointerEventData&) {}
};

}  // namespace eng
