/*
 * Owns the scene tree and drives the life of its objects and components through each frame. Scenes
 * own their root objects and objects own their children, while a flat registry of raw component
 * pointers serves the update passes. Destroy and the scene loads only record what is wanted;
 * RunEndOfFrame carries it out, destroys first and scene changes last. While a scene routine is
 * building, Register notes the components added to the active scene, and FinishSceneRoutine wakes
 * them together in that order.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// Both scenes exist from the start, so CreateObject has a scene for root objects before any load.
World::World()
    : persistent_(std::make_unique<Scene>("KeepAcrossScenes", true)), active_(std::make_unique<Scene>("Untitled", false)) {}

World::~World() {
  tearingDown_ = true;
  // Destroy scene contents with their hooks, so components can release what they hold.
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
  }
}

// The new object is owned by its parent, or by the active scene when parent is null; the reference
// returned owns nothing. Its active state is worked out last because that needs the parent and
// scene links.
Object& World::CreateObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& object = *owned;
  if (parent) {
    object.parent_ = parent;
    object.scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    object.scene_ = active_.get();
    active_->roots_.push_back(std::move(owned));
  }
  object.RefreshActiveInHierarchy();
  return object;
}

// Only marks and queues; the object exists until RunEndOfFrame. The flag makes a second call in
// the same frame harmless.
void World::Destroy(Object& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingObjectDestroys_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponentDestroys_.emplace_back(&component);
}

void World::DestroyImmediate(Object& object) { DestroyNow(object); }

// Runs in three steps: disable the subtree, run the destroy hooks, then detach and free. Hooks can
// themselves destroy this object, so self is checked after each step that runs them.
void World::DestroyNow(Object& object) {
  Ref<Object> self(&object);
  object.destroyPending_ = true;
  object.SetActiveInHierarchy(false);  // OnDisable for the whole subtree
  if (!self) return;
  // OnDestroy for the subtree, parent first.
  std::vector<Component*> comps;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) comps.push_back(c.get());
    // Children are pushed in reverse so that they pop in order: A with children B and C gives A,
    // B, C.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  // The list is fixed before any hook runs, and each entry is looked up again, since an earlier
  // hook may already have destroyed a later component.
  std::vector<Ref<Component>> refs(comps.begin(), comps.end());
  for (auto& ref : refs)
    if (Component* c = ref.Get()) c->RunDestroyHook();
  if (!self) return;
  std::unique_ptr<Object> owned = object.DetachFromOwner();
  owned.reset();
}

void World::DestroyComponentNow(Component& component) {
  Ref<Component> self(&component);
  component.Deactivate();
  if (!self) return;
  component.RunDestroyHook();
  if (!self) return;
  auto& list = component.object_->components_;
  // Searched only now, because the hooks above may have changed the list and any earlier position
  // in it.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void World::KeepAcrossScenes(Object& object) {
  if (object.parent_) {
    Log::Warning("KeepAcrossScenes only works on root objects: " + object.Name());
    return;
  }
  // Already kept, so a repeated call changes nothing. Otherwise the object moves to the persistent
  // scene, which UnloadActiveScene does not touch.
  if (object.scene_ == persistent_.get()) return;
  std::unique_ptr<Object> owned = object.DetachFromOwner();
  if (!owned) return;
  persistent_->roots_.push_back(std::move(owned));
  object.SetSceneRecursive(persistent_.get());
  object.RefreshActiveInHierarchy();  // an object of a scene still being built wakes here
}

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) { templates_[path] = std::move(builder); }

Object* World::Instantiate(const std::string& path, Object* parent, Vec3 worldPosition) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    Log::Error("Template not found: " + path);
    return nullptr;
  }
  const size_t slash = path.find_last_of('/');
  // The object is named after the last part of the path: "ui/menu/Button" gives "Button", and a
  // path without a slash is used whole. Parent and position are set before the builder runs, so
  // the builder can rely on them.
  Object& object = CreateObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
  object.GetTransform().SetPosition(worldPosition);
  it->second(object);
  return &object;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  // A name lives in one of the two maps only, so registering it as one kind drops the other.
  // RunEndOfFrame picks the way to load by which map holds it.
  sceneRoutines_.erase(name);
  scenes_[name] = std::move(builder);
}

void World::RegisterSceneRoutine(const std::string& name, SceneRoutine builder) {
  scenes_.erase(name);
  sceneRoutines_[name] = std::move(builder);
}

// Only notes the name; the switch comes in a later step of RunEndOfFrame, so the caller's scene
// lives on until then. A later call before that replaces the name. An unknown name leaves a
// pending load as it was.
bool World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene not found: " + name);
    return false;
  }
  pendingScene_ = name;
  pendingSceneOp_.reset();
  pendingSceneFrames_ = 0;
  return true;
}

// The result is never null: for an unknown name it is an operation that has already failed.
std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!HasScene(name)) {
    Log::Error("Scene not found: " + name);
    op->Fail("Scene not found: " + name);
    return op;
  }
  pendingScene_ = name;
  pendingSceneOp_ = op;
  // A scene built in one call reports progress 0.3, 0.6, 0.9, then switches; a scene routine
  // starts at once and the load follows it.
  pendingSceneFrames_ = scenes_.count(name) ? 3 : 0;
  return op;
}

void World::UnloadActiveScene() {
  Scene& scene = *active_;
  scene.loaded_ = false;
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
}

void World::SwitchScene(const std::string& name) {
  UnloadActiveScene();
  // The new scene must be in place before the builder runs, because CreateObject puts root objects
  // into active_.
  active_ = std::make_unique<Scene>(name, false);
  scenes_[name](*active_);
}

void World::StartSceneRoutine(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  UnloadActiveScene();
  active_ = std::make_unique<Scene>(name, false);
  active_->loaded_ = false;
  // Also the sign that a build is under way, which Register and RunEndOfFrame test, so it is never
  // null here even for a plain LoadScene. It must be set before the routine starts, or components
  // added in its first stretch would not be recorded.
  buildingOp_ = op ? std::move(op) : std::make_shared<AsyncOperation>();
  buildOrder_.clear();
  building_ = Engine::Get().Routines().Start(sceneRoutines_[name](*active_));
  if (building_.IsDone()) FinishSceneRoutine();  // a routine that never waits
}

// Sets the flags without running component hooks, parents before children. FinishSceneRoutine
// needs the whole tree marked before the first component wakes, so that a hook sees its neighbours
// as active already.
void World::MarkActiveQuietly(Object& object) {
  object.activeInHierarchy_ = object.activeSelf_ && object.ParentChainActive() && !object.destroyPending_;
  for (auto& child : object.children_) MarkActiveQuietly(*child);
}

void World::FinishSceneRoutine() {
  Scene& scene = *active_;
  // Taken out first, which ends the building state: components added by the hooks below are no
  // longer recorded in buildOrder_.
  auto op = std::move(buildingOp_);
  buildingOp_.reset();
  const bool failed = building_.Failed();
  // Copied now because the next statement lets go of the routine's state.
  const std::string error = failed ? building_.State()->error : std::string();
  building_ = {};
  scene.loaded_ = true;
  // Every object that should be active is, at once; then the components wake in the order
  // they were added.
  for (auto& root : scene.roots_) MarkActiveQuietly(*root);
  auto order = std::move(buildOrder_);
  buildOrder_.clear();
  for (auto& entry : order) {
    Component* c = entry.component.Get();
    if (!c) continue;
    if (c->object_->ActiveInHierarchy()) {
      c->Activate();
    } else if (entry.wokeWhenAdded && !c->awoken_ && !c->destroyPending_) {
      // Covers an object that was on when the component was added but off by the end of the build:
      // it gets Awake without being activated. A component added to an object already switched off
      // is left alone.
      c->awoken_ = true;
      c->Awake();
    }
  }
  // A failed routine still leaves its partly built scene loaded and awake; the failure shows only
  // in the log and the operation.
  if (failed) {
    Log::Error("Scene " + scene.Name() + " was not built to the end: " + error);
    op->Fail("Scene " + scene.Name() + " build failed: " + error);
  } else {
    op->Complete();
  }
}

// Searches the active scene before the persistent one: its roots are pushed last and so pop first.
// Within a scene, parents come before children and siblings keep their order. Inactive objects are
// found too, and the first match wins.
Object* World::Find(std::string_view name) const {
  std::vector<Object*> stack;
  for (Scene* scene : {persistent_.get(), active_.get()})
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->Name() == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void World::Register(Component& component) {
  // Remembering the slot lets Unregister clear it without a search.
  component.registryIndex_ = registry_.size();
  registry_.push_back(&component);
  ++liveComponents_;
  if (buildingOp_ && component.object_->scene_ == active_.get()) {
    bool switchedOn = true;
    // Walks up the parents' own switches and stops at the first one that is off;
    // FinishSceneRoutine uses the result to decide on Awake.
    for (const Object* o = component.object_; o && switchedOn; o = o->parent_) switchedOn = o->activeSelf_;
    buildOrder_.push_back({Ref<Component>(&component), switchedOn});
  }
}

void World::Unregister(Component& component) {
  if (component.registryIndex_ < registry_.size() && registry_[component.registryIndex_] == &component) {
    // The slot is emptied, not erased, so the other indices stay right and a pass over the
    // registry can go on while components disappear.
    registry_[component.registryIndex_] = nullptr;
    --liveComponents_;
  }
}

void World::QueueStart(Component& component) {
  if (component.startQueued_) return;
  component.startQueued_ = true;
  pendingStarts_.emplace_back(&component);
}

void World::RunStarts() {
  // Starts queued by a Start run in the same phase, so a chain settles within one frame.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks, so a component that is not receiving now can be queued again
      // later.
      c->startQueued_ = false;
      if (c->started_ || !c->receiving_) continue;
      // Set before the call, so a component queued again from its own Start does not start twice.
      c->started_ = true;
      c->Start();
    }
  }
}

// Uses indices because a callback can add components and make the vector reallocate. Empty slots
// and components that have not started are skipped.
template <class Fn>
void World::ForEachReceiving(Fn&& fn) {
  // Components added during the pass wait for the next frame.
  const size_t count = registry_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = registry_[i];
    if (c && c->receiving_ && c->started_) fn(*c);
  }
}

// Unlike ForEachReceiving, this also reaches components whose Start has not run yet.
void World::ForEachComponent(const std::function<void(Component&)>& fn) {
  const size_t count = registry_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = registry_[i]; c && c->receiving_) fn(*c);
}

void World::RunFixedUpdates() { ForEachReceiving([](Component& c) { c.FixedUpdate(); }); }
void World::RunUpdates() { ForEachReceiving([](Component& c) { c.Update(); }); }
void World::RunLateUpdates() { ForEachReceiving([](Component& c) { c.LateUpdate(); }); }

void World::BroadcastPause(bool paused) { ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); }); }
void World::BroadcastFocus(bool focused) { ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); }); }
void World::BroadcastQuit() { ForEachComponent([](Component& c) { c.OnApplicationQuit(); }); }

// Call once per frame, after the update passes, since it frees objects and may replace the active
// scene. The destroy loop repeats until both lists are empty because destroy hooks can queue more.
void World::RunEndOfFrame() {
  while (!pendingComponentDestroys_.empty() || !pendingObjectDestroys_.empty()) {
    // Moved out before the loop, so a Destroy called from a hook goes to a fresh list instead of
    // changing the one being walked.
    auto comps = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (auto& ref : comps)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    for (auto& ref : objects)
      if (Object* o = ref.Get()) DestroyNow(*o);
  }
  // Compact the registry once it holds many empty slots.
  if (registry_.size() > 64 && liveComponents_ < registry_.size() / 2) {
    // With 100 slots, 49 live components trigger this and 50 do not. It happens here, outside the
    // update passes, because it moves the slots they index.
    std::vector<Component*> compact;
    compact.reserve(liveComponents_);
    for (Component* c : registry_)
      if (c) {
        // Each component must learn its new slot, or Unregister would no longer find it and leave
        // a dangling pointer.
        c->registryIndex_ = compact.size();
        compact.push_back(c);
      }
    registry_ = std::move(compact);
  }
  if (buildingOp_) {
    // A scene routine is at work: the scene loads once it ends; a load asked for meanwhile
    // waits for it.
    if (building_.IsDone()) FinishSceneRoutine();
    return;
  }
  if (!pendingScene_.empty()) {
    if (sceneRoutines_.count(pendingScene_)) {
      // Name and operation are taken out before the build starts, so a load requested from within
      // it is kept for a later frame.
      const std::string name = std::move(pendingScene_);
      pendingScene_.clear();
      auto op = std::move(pendingSceneOp_);
      pendingSceneOp_.reset();
      StartSceneRoutine(name, std::move(op));
      return;
    }
    if (pendingSceneOp_ && pendingSceneFrames_ > 0) {
      --pendingSceneFrames_;
      // The counter goes 3 to 2, 1 and 0, giving 0.9 - 0.6 = 0.3, then 0.6, then 0.9; the call
      // after that switches. A plain LoadScene has no operation and skips these frames.
      pendingSceneOp_->SetProgress(0.9f - 0.3f * float(pendingSceneFrames_));
      return;
    }
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    auto op = std::move(pendingSceneOp_);
    pendingSceneOp_.reset();
    SwitchScene(name);
    // Completed only after the builder has returned, so whoever waits on the operation finds the
    // new scene built.
    if (op) op->Complete();
  }
}

}  // namespace eng
