/*
 * Runs the object tree: placement through Transform, the life of components, and parent, sibling
 * and active state. Parents own their children and scenes own their roots, so a move hands the
 * unique_ptr from one list to another. World placement is worked out from local values along the
 * parent chain at each call. Activity flows down: a change calls Activate or Deactivate on the
 * object's components, then refreshes its children. Hooks may change the tree meanwhile, so that
 * pass works on snapshots and checks again before each step.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

// ---------------------------------------------------------------- Transform

Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  // The result applies o first, then this map. a and b are the image of the x axis, c and d that
  // of the y axis; z is only shifted.
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

Transform::Affine Transform::Affine::Inverse() const {
  Affine r;
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) {
    // A zero scale collapses the map; keep translation only so callers still get finite values.
    r.tx = -tx;
    r.ty = -ty;
    r.tz = -tz;
    return r;
  }
  const float inv = 1.0f / det;
  // The translation goes through the inverted axes, so r.a to r.d must be set first. With scale 2
  // and tx 10, r.a is 0.5 and r.tx is -5, which takes 14 back to 2.
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

Transform::Affine Transform::LocalMatrix() const {
  const float rad = localRotation_ * kPi / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  Affine m;
  // Scale applies first, then rotation, then translation: at 90 degrees with x scale 2, the local
  // offset (1, 0) becomes (0, 2). The z scale has no part in the matrix.
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  return m;
}

Transform::Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Each ancestor goes on the left, because its map applies after those below it.
  for (const Object* p = owner_.Parent(); p; p = p->Parent()) m = p->GetTransform().LocalMatrix() * m;
  return m;
}

Transform* Transform::Parent() const {
  Object* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
  if (!owner_.Parent()) return localPosition_;
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return owner_.Parent()->GetTransform().WorldMatrix().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
  if (!owner_.Parent()) {
    localPosition_ = world;
    return;
  }
  localPosition_ = owner_.Parent()->GetTransform().WorldMatrix().Inverse().Apply(world);
}

float Transform::Rotation() const {
  float r = localRotation_;
  for (const Object* p = owner_.Parent(); p; p = p->Parent()) r += p->GetTransform().localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  const float parentRotation = owner_.Parent() ? owner_.Parent()->GetTransform().Rotation() : 0.0f;
  // World 30 under a parent at 90 gives a local rotation of -60. Angles are not wrapped to a full
  // turn.
  localRotation_ = worldDegrees - parentRotation;
}

Vec3 Transform::LossyScale() const {
  // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it
  // differs from the scaling in WorldMatrix.
  Vec3 s = localScale_;
  for (const Object* p = owner_.Parent(); p; p = p->Parent()) {
    const Vec3 ps = p->GetTransform().localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

// ---------------------------------------------------------------- Component

Component::~Component() {
  // A component that was never attached has no world to leave.
  if (object_) object_->GetWorld().Unregister(*this);
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; Activate reads it once the object becomes active.
  if (!object_->ActiveInHierarchy()) return;
  if (enabled)
    Activate();
  else
    Deactivate();
}

void Component::Activate() {
  if (destroyPending_ && destroyHookRun_) return;
  // Awake and OnEnable may destroy this component, so self is asked before members are touched
  // again.
  Ref<Component> self(this);
  if (!awoken_) {
    awoken_ = true;
    Awake();
    if (!self) return;
  }
  // A disabled component on an active object still gets Awake but stops here. The state is read
  // after Awake, which may have changed it.
  if (!enabled_ || receiving_ || !object_->ActiveInHierarchy()) return;
  // Set before the hook, so that a nested Activate does not call OnEnable a second time.
  receiving_ = true;
  OnEnable();
  if (self && receiving_ && !started_) object_->GetWorld().QueueStart(*this);
}

void Component::Deactivate() {
  if (!receiving_) return;
  receiving_ = false;
  StopAllRoutines();
  OnDisable();
}

void Component::RunDestroyHook() {
  if (destroyHookRun_) return;
  destroyHookRun_ = true;
  // OnDestroy pairs with Awake: a component that never awoke does not get it.
  if (awoken_) OnDestroy();
}

// ---------------------------------------------------------------- Object

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  MarkDead();
  // Children first, then our own components, so nothing below us outlives its parent.
  children_.clear();
  components_.clear();
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.Register(c);
  // Comes last, because Awake may already use the object and the world.
  if (activeInHierarchy_) c.Activate();
}

bool Object::ParentChainActive() const {
  // The parent's flag already takes in everything above it, so one step up is enough.
  if (parent_) return parent_->activeInHierarchy_;
  return scene_ && scene_->IsLoaded();
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() { SetActiveInHierarchy(activeSelf_ && ParentChainActive() && !destroyPending_); }

void Object::SetActiveInHierarchy(bool active) {
  if (activeInHierarchy_ == active) return;
  activeInHierarchy_ = active;
  Ref<Object> self(this);
  // Snapshot: hooks may add components or children, or destroy things.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    // If a hook switched the object back, the nested call has dealt with the new state, and going
    // on would undo it.
    if (!self || activeInHierarchy_ != active) return;
    if (Component* c = ref.Get()) active ? c->Activate() : c->Deactivate();
  }
  std::vector<Ref<Object>> kids;
  kids.reserve(children_.size());
  for (auto& child : children_) kids.emplace_back(child.get());
  for (auto& ref : kids) {
    if (!self || activeInHierarchy_ != active) return;
    // A child that a hook moved elsewhere answers to its new parent.
    if (Object* child = ref.Get(); child && child->parent_ == this) child->RefreshActiveInHierarchy();
  }
}

Object* Object::FindChild(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (auto& child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // Names may repeat among siblings: for "panel/icon", a first "panel" without an "icon" is
    // passed over and the next "panel" is tried.
    if (Object* found = child->FindChild(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::unique_ptr<Object> Object::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  // From here the returned pointer is the only owner, and dropping it destroys the object. parent_
  // and scene_ still name the old place until the caller updates them.
  std::unique_ptr<Object> owned = std::move(*it);
  list.erase(it);
  return owned;
}

void Object::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Error("SetParent refused: " + name_ + " cannot become a child of itself or of its own child");
    return;
  }
  // Read before detaching, since the world values depend on the old parent.
  const Vec3 worldPos = transform_.Position();
  const float worldRot = transform_.Rotation();
  const Vec3 worldScale = transform_.LossyScale();

  std::unique_ptr<Object> owned = DetachFromOwner();
  if (!owned) return;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(owned));
    SetSceneRecursive(parent->scene_);
  } else {
    // An object without a parent becomes a root of the scene it was already in.
    scene_->roots_.push_back(std::move(owned));
  }

  if (keepWorldPosition) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 gives 0.5 locally; under a parent scale of zero the
    // world value is kept as it is.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    transform_.SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // Done last, so that hooks find the object in its final place.
  RefreshActiveInHierarchy();
}

size_t Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void Object::SetSiblingIndex(size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const size_t current = SiblingIndex();
  // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
  // C, A, D. Larger values mean the end.
  index = std::min(index, list.size() - 1);
  if (current == index) return;
  std::unique_ptr<Object> owned = std::move(list[current]);
  list.erase(list.begin() + long(current));
  list.insert(list.begin() + long(index), std::move(owned));
}

void Object::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(list.size() - 1);
}

}  // namespace eng
