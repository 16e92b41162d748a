/*
 * Queues pointer, key and text input and hands it out from a hook in the engine loop. ProcessQueue
 * first publishes the keys and text, then handles the pointer events in order: listeners hear each
 * one, claimers may take a press, and an unclaimed press goes to the collider under it with the
 * highest priority. That collider runs its callback and then the tap handlers on its object. It
 * all shares one state object, which EnsureInstalled largely resets whenever it installs the hook.
 */
#include "engine/present/Input.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Drawable.h"
#include "engine/present/InstanceList.h"

namespace eng {

namespace {
struct QueuedEvent {
  PointerKind kind;
  Vec2 screen;
  std::optional<Vec2> world;  // injected world taps: converted when handled
};

struct Claimer {
  int id;
  std::function<bool(Vec2)> fn;
};
struct PointerListener {
  int id;
  std::function<void(const PointerEvent&)> fn;
};

// queue, queuedKeys and queuedText collect input until the next ProcessQueue; pressedKeys and
// typedText hold what the last one took over.
struct InputState {
  std::vector<QueuedEvent> queue;
  std::vector<int> queuedKeys;
  std::set<int> pressedKeys;
  std::string queuedText;
  std::string typedText;
  bool textEntry = false;
  std::vector<Claimer> claimers;
  std::vector<PointerListener> listeners;
  int nextId = 1;
  bool pointerDown = false;
  Vec2 pointer;
};

InputState& State() {
  static auto* state = new InputState();  // never destroyed, as the collider list
  return *state;
}

// The hook's lambda holds the lasting strong reference, so this expires when the engine drops the
// hook, and the next EnsureInstalled installs a new one.
std::weak_ptr<int>& InstalledToken() {
  static std::weak_ptr<int> token;
  return token;
}

detail::InstanceList<BoxCollider2D>& AllColliders() {
  // Never destroyed: components may outlive static teardown (the engine is torn down at exit).
  static auto* list = new detail::InstanceList<BoxCollider2D>();
  return *list;
}

bool Claimed(Vec2 screen) {
  // Copied: a claimer may add or remove claimers.
  const auto claimers = State().claimers;
  for (const auto& c : claimers)
    if (c.fn && c.fn(screen)) return true;
  return false;
}

void NotifyListeners(const PointerEvent& event) {
  const auto listeners = State().listeners;
  for (const auto& l : listeners)
    if (l.fn) l.fn(event);
}

void DeliverToWorld(Vec2 screen, Vec3 world) {
  if (BoxCollider2D* hit = Input::HitTest(world.xy())) hit->DeliverTap({screen, world});
}

void Handle(const QueuedEvent& e) {
  const Camera* camera = Camera::Main();
  Vec2 screen = e.screen;
  if (e.world) {
    // Without a camera there is no screen position: a world press still reaches its collider, but
    // listeners, claimers and the pointer state are passed by.
    if (!camera) {
      if (e.kind == PointerKind::Down) DeliverToWorld(screen, Vec3(*e.world, 0));
      return;
    }
    screen = camera->WorldToScreen(Vec3(*e.world, 0));
  }
  auto& s = State();
  s.pointer = screen;
  if (e.kind == PointerKind::Down) s.pointerDown = true;
  if (e.kind == PointerKind::Up) s.pointerDown = false;
  NotifyListeners({e.kind, screen});
  if (e.kind != PointerKind::Down || Claimed(screen)) return;
  if (!camera) return;
  // An injected world tap keeps its exact point; going to the screen and back could round it onto
  // another collider.
  const Vec3 world = e.world ? Vec3(*e.world, 0) : camera->ScreenToWorld(screen);
  DeliverToWorld(screen, world);
}
}  // namespace

// ---- BoxCollider2D -------------------------------------------------------------------------

BoxCollider2D::BoxCollider2D() {
  slot_ = AllColliders().Add(this, serial_);
  Input::EnsureInstalled();
}

BoxCollider2D::~BoxCollider2D() {
  AllColliders().Remove(slot_, [](BoxCollider2D* moved, size_t slot) { moved->slot_ = slot; });
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // The point takes the collider's own depth, since a 2D point has none. With size (2,1) and
  // offset (0.5,0), local x from -0.5 to 1.5 and y from -0.5 to 0.5 are inside; abs lets a
  // negative size work the same.
  const Vec3 local = GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z});
  const float dx = std::abs(local.x - offset_.x), dy = std::abs(local.y - offset_.y);
  const float hx = std::abs(size_.x) / 2, hy = std::abs(size_.y) / 2;
  const float slack = 1e-5f;  // points on the edge count as inside
  return dx <= hx + slack && dy <= hy + slack;
}

Bounds BoxCollider2D::WorldBounds() const {
  const Transform& t = GetTransform();
  const float hx = size_.x / 2, hy = size_.y / 2;
  const Vec3 corners[4] = {t.TransformPoint({offset_.x - hx, offset_.y - hy, 0}),
                           t.TransformPoint({offset_.x + hx, offset_.y - hy, 0}),
                           t.TransformPoint({offset_.x + hx, offset_.y + hy, 0}),
                           t.TransformPoint({offset_.x - hx, offset_.y + hy, 0})};
  Vec3 mn = corners[0], mx = corners[0];
  // All four corners count because a rotated box reaches further than its sides: a 2x2 box turned
  // by 45 degrees is about 2.83 wide.
  for (const Vec3& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
  }
  return Bounds::FromMinMax(mn, mx);
}

int BoxCollider2D::TapPriority() const {
  if (priority_) return *priority_;
  // Starts empty rather than at 0, so that a lone drawable of order -5 gives -5. Without an active
  // drawable the answer is 0.
  std::optional<int> best;
  for (Drawable* d : GetObject().GetComponents<Drawable>())
    if (d->IsActiveAndEnabled()) best = std::max(best.value_or(d->DrawOrder()), d->DrawOrder());
  return best.value_or(0);
}

void BoxCollider2D::DeliverTap(const TapEvent& tap) {
  // The callback may destroy this collider; the Ref tells whether it is still there before
  // GetObject is used. The last loop touches no member, so it can go on even if a handler destroys
  // the collider.
  Ref<BoxCollider2D> self(this);
  if (onTap) {
    auto callback = onTap;  // the callback may replace itself
    callback(tap);
  }
  if (!self) return;
  // Handlers may destroy or disable things; look each one up again before calling it.
  std::vector<Ref<Component>> handlers;
  for (Component* c : GetObject().GetComponents<Component>())
    if (dynamic_cast<TapHandler*>(c)) handlers.emplace_back(c);
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    dynamic_cast<TapHandler*>(c)->OnTap(tap);
  }
}

// ---- Input ---------------------------------------------------------------------------------

void Input::EnsureInstalled() {
  // While the hook lives this does nothing. Otherwise input left from before is dropped; claimers,
  // listeners and the last pointer position stay.
  if (!InstalledToken().expired()) return;
  auto& s = State();
  s.queue.clear();
  s.queuedKeys.clear();
  s.pressedKeys.clear();
  s.queuedText.clear();
  s.typedText.clear();
  s.textEntry = false;
  s.pointerDown = false;
  auto token = std::make_shared<int>(0);
  InstalledToken() = token;
  Engine::Get().AddHook(LoopPoint::Input, [token] { ProcessQueue(); });
}

void Input::InjectTap(Vec2 screen) {
  QueuePointer(PointerKind::Down, screen);
  QueuePointer(PointerKind::Up, screen);
}

void Input::InjectTapWorld(Vec2 world) {
  // Must come before the pushes: a fresh install empties the queue.
  EnsureInstalled();
  State().queue.push_back({PointerKind::Down, {}, world});
  State().queue.push_back({PointerKind::Up, {}, world});
}

void Input::QueuePointer(PointerKind kind, Vec2 screen) {
  EnsureInstalled();
  State().queue.push_back({kind, screen, std::nullopt});
}

void Input::QueueKey(int keyCode) {
  EnsureInstalled();
  State().queuedKeys.push_back(keyCode);
}

void Input::QueueText(std::string_view utf8) {
  EnsureInstalled();
  State().queuedText += utf8;
}

int Input::AddTapClaimer(std::function<bool(Vec2)> claimer) {
  const int id = State().nextId++;
  State().claimers.push_back({id, std::move(claimer)});
  return id;
}

void Input::RemoveTapClaimer(int id) {
  auto& c = State().claimers;
  c.erase(std::remove_if(c.begin(), c.end(), [id](const Claimer& x) { return x.id == id; }), c.end());
}

int Input::AddPointerListener(std::function<void(const PointerEvent&)> listener) {
  const int id = State().nextId++;
  State().listeners.push_back({id, std::move(listener)});
  return id;
}

void Input::RemovePointerListener(int id) {
  auto& l = State().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const PointerListener& x) { return x.id == id; }), l.end());
}

BoxCollider2D* Input::HitTest(Vec2 world) {
  BoxCollider2D* best = nullptr;
  int bestPriority = 0;
  uint64_t bestSerial = 0;
  for (const auto& entry : AllColliders().Entries()) {
    BoxCollider2D* c = entry.item;
    if (!c->IsActiveAndEnabled() || !c->OverlapPoint(world)) continue;
    const int priority = c->TapPriority();
    // Equal priorities go to the higher serial: priorities 3, 3, 1 with serials 10, 12, 20 give
    // the collider with serial 12.
    if (!best || priority > bestPriority || (priority == bestPriority && entry.serial > bestSerial)) {
      best = c;
      bestPriority = priority;
      bestSerial = entry.serial;
    }
  }
  return best;
}

bool Input::IsPointerDown() { return State().pointerDown; }
Vec2 Input::PointerPosition() { return State().pointer; }
bool Input::KeyPressed(int keyCode) { return State().pressedKeys.count(keyCode) > 0; }
const std::string& Input::TypedText() { return State().typedText; }
void Input::SetTextEntry(bool active) { State().textEntry = active; }
bool Input::TextEntryActive() { return State().textEntry; }
bool Input::ShortcutPressed(int keyCode) { return !State().textEntry && KeyPressed(keyCode); }

void Input::ProcessQueue() {
  auto& s = State();
  // Keys last until the next call. They and the text are set before the events are handled, so tap
  // handlers see the input of their own frame.
  s.pressedKeys.clear();
  s.pressedKeys.insert(s.queuedKeys.begin(), s.queuedKeys.end());
  s.queuedKeys.clear();
  // The swap leaves the previous text in queuedText, which is why that is cleared next.
  s.typedText.swap(s.queuedText);
  s.queuedText.clear();
  // Taken out first: a tap handler may queue new events, which wait for the next frame.
  std::vector<QueuedEvent> events;
  events.swap(s.queue);
  for (const auto& e : events) Handle(e);
}

}  // namespace eng
