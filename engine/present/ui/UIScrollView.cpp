/*
 * Scrolls a content rectangle inside the viewport by changing its anchored position. OnDrag moves
 * the content at once and sums the movement in dragThisFrame_; LateUpdate turns that sum into
 * velocity_ and, once the drag is over, glides with it. Drags, glide steps and the layout pass end
 * in Clamp, which brings the content back into range. These paths measure through GetExtent and do
 * nothing while it finds no usable content.
 */
#include "engine/present/ui/UIScrollView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/present/ui/UIGraphic.h"
#include "engine/present/ui/UIRect.h"

namespace eng {

namespace {
// The decay in LateUpdate only shrinks the speed by a factor, so a cutoff is needed for the glide
// to end.
constexpr float kStopSpeed = 1.0f;  // canvas units per second
}

void UIScrollView::Awake() {
  RequireRect(GetObject());
  if (!GetObject().GetComponent<UIRectMask>()) GetObject().AddComponent<UIRectMask>();
}

bool UIScrollView::GetExtent(Extent& out) const {
  const UIRect* content = content_.Get();
  const UIRect* view = GetObject().GetComponent<UIRect>();
  // The viewport must be the content's direct parent rectangle, because its rect is passed below
  // as the one the content's anchors refer to.
  if (!content || !view || content->ParentRect() != view) return false;
  out.view = view->LocalRect();
  const Rect local = content->LocalRectIn(out.view);
  const UIMatrix toView = content->LocalToParentIn(out.view);
  const Vec2 a = toView.Apply({local.x, local.y}), b = toView.Apply({local.x + local.w, local.y + local.h});
  // A negative scale swaps the two corners; min and fabs keep the rectangle's origin at the lower
  // left and its size positive.
  out.content = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

void UIScrollView::MoveContent(Vec2 delta) {
  if (UIRect* content = content_.Get()) content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

// With a view top of 300, view height 600 and content height 1000, 400 units are hidden and the
// content's top may lie from 300 to 700; a top at 250 is shifted by 50. Content that fits has
// nothing hidden, so its range is a single point.
void UIScrollView::Clamp() {
  Extent e;
  if (!GetExtent(e)) return;
  Vec2 shift{0, 0};
  // Vertical: the content's top between the view's top and (top + hidden part).
  const float hiddenY = std::max(0.0f, e.content.h - e.view.h);
  const float viewTop = e.view.y + e.view.h, contentTop = e.content.y + e.content.h;
  const float top = std::clamp(contentTop, viewTop, viewTop + hiddenY);
  shift.y = top - contentTop;
  // Horizontal: the content's left between (left - hidden part) and the view's left.
  const float hiddenX = std::max(0.0f, e.content.w - e.view.w);
  const float left = std::clamp(e.content.x, e.view.x - hiddenX, e.view.x);
  shift.x = left - e.content.x;
  // Only the axis that hit an end loses its speed; the other one keeps gliding.
  if (shift.x != 0) velocity_.x = 0;
  if (shift.y != 0) velocity_.y = 0;
  if (shift.x != 0 || shift.y != 0) MoveContent(shift);
}

void UIScrollView::ApplyLayout() { Clamp(); }

void UIScrollView::SetContent(UIRect* content) { content_ = content; }

// Content that fits counts as being at the top. With 400 hidden and the content's top 100 above
// the view's, the result is 1 - 100 / 400 = 0.75.
float UIScrollView::VerticalPosition() const {
  Extent e;
  if (!GetExtent(e)) return 1;
  const float hidden = e.content.h - e.view.h;
  if (hidden <= 0) return 1;
  return Clamp01(1 - ((e.content.y + e.content.h) - (e.view.y + e.view.h)) / hidden);
}

// The inverse of VerticalPosition: 0.75 with 400 hidden puts the content's top 100 above the
// view's. It also ends a vertical glide, which would otherwise carry the content away from the
// requested place.
void UIScrollView::SetVerticalPosition(float position) {
  Extent e;
  if (!GetExtent(e)) return;
  const float hidden = std::max(0.0f, e.content.h - e.view.h);
  const float wantedTop = e.view.y + e.view.h + (1 - Clamp01(position)) * hidden;
  MoveContent({0, wantedTop - (e.content.y + e.content.h)});
  velocity_.y = 0;
}

float UIScrollView::HorizontalPosition() const {
  Extent e;
  if (!GetExtent(e)) return 0;
  const float hidden = e.content.w - e.view.w;
  if (hidden <= 0) return 0;
  return Clamp01((e.view.x - e.content.x) / hidden);
}

void UIScrollView::SetHorizontalPosition(float position) {
  Extent e;
  if (!GetExtent(e)) return;
  const float hidden = std::max(0.0f, e.content.w - e.view.w);
  // A higher position moves the content to the left, hence the minus.
  const float wantedLeft = e.view.x - Clamp01(position) * hidden;
  MoveContent({wantedLeft - e.content.x, 0});
  velocity_.x = 0;
}

// Clearing the speed lets a new drag catch a list that is still gliding.
void UIScrollView::OnBeginDrag(const UIPointerEventData&) {
  dragging_ = true;
  velocity_ = {0, 0};
  dragThisFrame_ = {0, 0};
}

void UIScrollView::OnDrag(const UIPointerEventData& event) {
  const UIRect* view = GetObject().GetComponent<UIRect>();
  if (!view) return;
  // Screen movement into the viewport's units (y up).
  const UIMatrix toScreen = view->LocalToScreen();
  if (!toScreen.IsInvertible()) return;
  // A movement has no origin, so only the linear part applies; Apply would add the viewport's own
  // offset to the delta.
  Vec2 delta = toScreen.Inverse().ApplyVector(event.delta);
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  MoveContent(delta);
  // Several drag events can arrive in one frame, so they are summed until LateUpdate reads them.
  dragThisFrame_ += delta;
  Clamp();
}

// dragThisFrame_ is kept on purpose: LateUpdate still has to work the last movement into the
// speed.
void UIScrollView::OnEndDrag(const UIPointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void UIScrollView::LateUpdate() {
  // Unscaled time keeps lists scrolling while game time is slowed or paused.
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // The speed of the finger, smoothed over a few frames.
    const Vec2 speed = dragThisFrame_ / dt;
    // At 1/60 s the new speed weighs about 0.17, from 0.1 s upwards it replaces the old one. A
    // finger held still feeds in zeros, so the speed fades before release.
    velocity_ = Lerp(velocity_, speed, std::min(1.0f, dt * 10));
    dragThisFrame_ = {0, 0};
    return;
  }
  if (dragThisFrame_.x != 0 || dragThisFrame_.y != 0) {
    // The drag ended within this frame: its last movement sets the speed.
    velocity_ = Lerp(velocity_, dragThisFrame_ / dt, std::min(1.0f, dt * 10));
    dragThisFrame_ = {0, 0};
    if (!inertia) velocity_ = {0, 0};
  }
  if (!inertia || velocity_.Length() < kStopSpeed) {
    velocity_ = {0, 0};
    return;
  }
  MoveContent(velocity_ * dt);
  // Raising the rate to dt makes the slowdown independent of the frame rate: a speed of 1000 is
  // 135 after one second at the default rate, in however many steps.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  Clamp();
}

// Without this reset a view enabled again could go on gliding, or stay in LateUpdate's dragging
// branch.
void UIScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  dragThisFrame_ = {0, 0};
}

}  // namespace eng
