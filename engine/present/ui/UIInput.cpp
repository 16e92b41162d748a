/*
 * Turns pointer events into press, click and drag callbacks, and tells the input queue which taps
 * belong to the UI. A single PointerState carries a gesture: OnDown fills it from a raycast,
 * OnMove may turn the press into a drag, and OnUp reports the outcome and clears it. Handlers are
 * found by climbing from the hit object towards its canvas. Injected events go through Input and
 * so take the same path.
 */
#include "engine/present/ui/UIInput.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/present/Input.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIPointer.h"
#include "engine/present/ui/UIRect.h"

namespace eng {

namespace {

// Objects are held as Refs and fetched again for each use, because callbacks may destroy them
// during a gesture.
struct PointerState {
  bool down = false;
  bool dragging = false;
  // Set once the press is ended without a click, for example when a drag takes over, so that OnUp
  // neither reports it again nor clicks.
  bool pressCancelled = false;
  Vec2 pressScreen;
  Vec2 lastScreen;
  Ref<Object> pressTarget;
  Ref<Object> dragTarget;
  Ref<Canvas> canvas;
  // The answer given for the latest pointer-down, handed to the tap claimer that asks next.
  bool lastDownClaimed = false;
  Vec2 lastDownScreen;
  float dragThreshold = 16;  // canvas units
};

PointerState& State() {
  static PointerState state;
  return state;
}

bool IsHandlerLive(Component* component) { return component && component->IsActiveAndEnabled(); }

// Returns the nearest object with a live, willing handler. The canvas object's own handlers still
// get their chance, as the climb stops only after looking at them.
template <class Want>
Object* FirstObjectUpwards(Object* from, Want&& wants) {
  for (Object* o = from; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      auto* handler = dynamic_cast<UIPointerHandler*>(c.get());
      if (handler && IsHandlerLive(c.get()) && wants(*handler)) return o;
    }
    if (o->GetComponent<Canvas>()) break;  // presses do not leave their canvas
  }
  return nullptr;
}

Object* PressTargetFor(Object* hit) {
  return FirstObjectUpwards(hit, [](const UIPointerHandler& h) { return h.WantsPress(); });
}
// Looked up apart from the press target, so a button inside a draggable list can take the press
// while the list takes the drag.
Object* DragTargetFor(Object* hit) {
  return FirstObjectUpwards(hit, [](const UIPointerHandler& h) { return h.WantsDrag(); });
}

// Calls fn on each live handler of the object that passes `wants`. The handlers are collected
// first: a callback may destroy, disable or add components.
template <class Want, class Fn>
void ForHandlers(Object* object, Want&& wants, Fn&& fn) {
  if (!object) return;
  std::vector<Ref<Component>> found;
  for (const auto& c : object->Components())
    if (auto* handler = dynamic_cast<UIPointerHandler*>(c.get()); handler && wants(*handler)) found.emplace_back(c.get());
  // Each handler is checked again right before its call, since an earlier callback may have
  // destroyed or disabled it.
  for (auto& ref : found) {
    Component* c = ref.Get();
    if (!IsHandlerLive(c)) continue;
    fn(*dynamic_cast<UIPointerHandler*>(c));
  }
}

void ForPressHandlers(Object* object, const std::function<void(UIPointerHandler&)>& fn) {
  ForHandlers(object, [](const UIPointerHandler& h) { return h.WantsPress(); }, fn);
}
void ForDragHandlers(Object* object, const std::function<void(UIPointerHandler&)>& fn) {
  ForHandlers(object, [](const UIPointerHandler& h) { return h.WantsDrag(); }, fn);
}

// The movement is measured from lastScreen, so build the event before lastScreen is updated.
UIPointerEventData EventAt(Vec2 screen) {
  auto& s = State();
  return {screen, s.pressScreen, screen - s.lastScreen, s.canvas.Get()};
}

void OnUp(Vec2 screen);

void OnDown(Vec2 screen) {
  auto& s = State();
  // A second press without a release in between (a lost event, a second finger): the first
  // one ends where it is, without a click.
  if (s.down) {
    // Must precede OnUp, which would otherwise treat this as a normal release and might click;
    // OnUp still ends a running drag.
    s.pressCancelled = true;
    const UIPointerEventData event = EventAt(s.lastScreen);
    ForPressHandlers(s.pressTarget.Get(), [&](UIPointerHandler& h) { h.OnPointerUp(event, false); });
    OnUp(s.lastScreen);
  }
  const UIHit hit = Canvas::RaycastAll(screen);
  const float threshold = s.dragThreshold;
  // Everything about the old gesture goes, but the threshold is a setting and is carried over.
  s = PointerState{};
  s.dragThreshold = threshold;
  s.lastDownScreen = screen;
  // Recorded for misses too, before the early return, because ClaimTap needs either answer.
  s.lastDownClaimed = bool(hit);
  if (!hit) return;
  s.down = true;
  s.pressScreen = s.lastScreen = screen;
  s.canvas = hit.canvas;
  s.pressTarget = PressTargetFor(hit.object);
  s.dragTarget = DragTargetFor(hit.object);
  const UIPointerEventData event = EventAt(screen);
  // Called last, when the state already describes the new press and a handler may ask for it.
  ForPressHandlers(s.pressTarget.Get(), [&](UIPointerHandler& h) { h.OnPointerDown(event); });
}

// Converts canvas units to screen pixels: a threshold of 16 on a canvas of scale 2 is 32 pixels.
float ThresholdPixels() {
  auto& s = State();
  const float scale = s.canvas ? s.canvas->Scale() : 1.0f;
  return s.dragThreshold * scale;
}

void OnMove(Vec2 screen) {
  auto& s = State();
  if (!s.down) return;
  const UIPointerEventData event = EventAt(screen);
  if (!s.dragging && s.dragTarget && (screen - s.pressScreen).Length() > ThresholdPixels()) {
    s.dragging = true;
    // The press ends before the drag begins, so handlers see OnPointerUp without a click, then
    // OnBeginDrag, then the first OnDrag, all with the same event.
    if (!s.pressCancelled) {
      s.pressCancelled = true;
      ForPressHandlers(s.pressTarget.Get(), [&](UIPointerHandler& h) { h.OnPointerUp(event, false); });
    }
    ForDragHandlers(s.dragTarget.Get(), [&](UIPointerHandler& h) { h.OnBeginDrag(event); });
  }
  if (s.dragging) ForDragHandlers(s.dragTarget.Get(), [&](UIPointerHandler& h) { h.OnDrag(event); });
  s.lastScreen = screen;
}

// Compares press targets, not hit objects: pressing a button's label and releasing on its
// background still counts as over the button.
bool ReleasedOver(Object* pressed, Vec2 screen) {
  if (!pressed) return false;
  const UIHit hit = Canvas::RaycastAll(screen);
  return hit && PressTargetFor(hit.object) == pressed;
}

void OnUp(Vec2 screen) {
  auto& s = State();
  if (!s.down) return;
  const UIPointerEventData event = EventAt(screen);
  if (s.dragging) {
    ForDragHandlers(s.dragTarget.Get(), [&](UIPointerHandler& h) { h.OnEndDrag(event); });
  } else if (!s.pressCancelled) {
    Object* pressed = s.pressTarget.Get();
    const bool over = ReleasedOver(pressed, screen);
    ForPressHandlers(pressed, [&](UIPointerHandler& h) { h.OnPointerUp(event, over); });
    // The target is fetched again because OnPointerUp may have destroyed it.
    if (over) ForPressHandlers(s.pressTarget.Get(), [&](UIPointerHandler& h) { h.OnPointerClick(event); });
  }
  // Only the gesture is cleared; the lastDown fields stay, so a tap claimer asking after the
  // release still gets the recorded answer.
  State().down = false;
  State().dragging = false;
  State().pressTarget.Reset();
  State().dragTarget.Reset();
}

void HandlePointer(const PointerEvent& event) {
  switch (event.kind) {
    case PointerKind::Down: OnDown(event.screen); break;
    case PointerKind::Move: OnMove(event.screen); break;
    case PointerKind::Up: OnUp(event.screen); break;
  }
}

bool ClaimTap(Vec2 screen) {
  const auto& s = State();
  // The pointer listener already answered for this press, before any handler changed the UI.
  if (screen == s.lastDownScreen) return s.lastDownClaimed;
  // No answer was recorded for this point, so the canvases are asked now.
  return bool(Canvas::RaycastAll(screen));
}

}  // namespace

void UIInput::EnsureInstalled() {
  // Registering twice would deliver each event twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Input::AddPointerListener(HandlePointer);
  Input::AddTapClaimer(ClaimTap);
}

float UIInput::DragThreshold() { return State().dragThreshold; }
// Negative values become 0, where any movement starts a drag.
void UIInput::SetDragThreshold(float canvasUnits) { State().dragThreshold = std::max(canvasUnits, 0.0f); }

Object* UIInput::PressedObject() { return State().down && !State().pressCancelled ? State().pressTarget.Get() : nullptr; }
bool UIInput::IsDragging() { return State().dragging; }

// Also forgets the last press position and its answer; only the threshold survives.
void UIInput::Reset() {
  const float threshold = State().dragThreshold;
  State() = PointerState{};
  State().dragThreshold = threshold;
}

void UIInput::InjectTap(Vec2 screen) {
  EnsureInstalled();
  Input::InjectTap(screen);
}
void UIInput::InjectPress(Vec2 screen) {
  EnsureInstalled();
  Input::QueuePointer(PointerKind::Down, screen);
}
void UIInput::InjectMove(Vec2 screen) {
  EnsureInstalled();
  Input::QueuePointer(PointerKind::Move, screen);
}
void UIInput::InjectRelease(Vec2 screen) {
  EnsureInstalled();
  Input::QueuePointer(PointerKind::Up, screen);
}

void UIInput::InjectDrag(Vec2 from, Vec2 to, int steps) {
  InjectPress(from);
  // At least one step avoids dividing by zero. Four steps move to 25, 50, 75 and 100 percent, so
  // the last move is already at `to`; the moves matter because a release alone never starts a
  // drag.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) InjectMove(Lerp(from, to, float(i) / float(steps)));
  InjectRelease(to);
}

Vec2 UIInput::CenterOf(const UIRect& rect) {
  const Rect r = rect.LocalRect();
  return rect.LocalToScreen().Apply(r.Center());
}

}  // namespace eng
