#pragma once
// The world: scenes of objects, object templates by resource path, deferred destruction, and
// the registry of components that receive per-frame calls.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Scene {
 public:
  Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
  const std::string& Name() const { return name_; }
  bool IsPersistent() const { return persistent_; }
  size_t RootCount() const { return roots_.size(); }
  Object* Root(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
  bool IsLoaded() const { return loaded_; }

 private:
  friend class World;
  friend class Object;
  std::string name_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<Object>> roots_;
};

class World {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using TemplateBuilder = std::function<void(Object&)>;
  // Builds a scene over several frames: the routine creates the scene's objects a piece at a
  // time, waiting between the pieces. Give it its values by value (a free function's
  // parameters), not through a lambda's captures: the routine outlives the call that made it.
  using SceneRoutine = std::function<Routine(Scene&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Destroyed at the end of the frame (OnDisable, OnDestroy, then freed with its children).
  void Destroy(Object& object);
  void Destroy(Component& component);
  // Destroyed now. For pools and teardown; never call it on an object whose code is running.
  void DestroyImmediate(Object& object);
  // Keeps the object (a root) alive across scene loads.
  void KeepAcrossScenes(Object& object);

  // Templates: the game registers a factory per resource path; Instantiate builds a fresh copy
  // under a parent at a world position. Unknown paths log an error and give nullptr.
  void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  bool HasTemplate(const std::string& path) const { return templates_.count(path) > 0; }
  Object* Instantiate(const std::string& path, Object* parent, Vec3 worldPosition);

  // Scenes. Loading replaces the active scene at the end of the frame; objects kept across
  // scenes survive. The async form reports progress over a few frames before it switches.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // A scene built by a routine across frames (loaded either way, LoadScene or LoadSceneAsync):
  // the old scene goes at the end of the frame of the request, the routine starts there and
  // runs with the frame routines; until it ends the new scene is not loaded, so its objects
  // stay inactive (no Awake, no Start, nothing drawn). At the end of the frame in which the
  // routine ends, the scene loads: its components wake as one, in the order they were added, as
  // a build in one call would have woken them (Awake for those added to a switched-on object,
  // even if it was switched off later; OnEnable and Start for those whose object is on at the
  // end), and the load completes (failed, with the routine's error, when the routine threw:
  // what it built wakes).
  void RegisterSceneRoutine(const std::string& name, SceneRoutine builder);
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  bool IsSceneBuilding() const { return buildingOp_ != nullptr; }
  void UnloadActiveScene();
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }

  // Lookups over every loaded scene.
  Object* Find(std::string_view name) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* scene : {persistent_.get(), active_.get()})
      for (auto& root : scene->roots_) {
        auto part = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
      }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // Frame phases, called by the engine's frame loop.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunEndOfFrame();  // deferred destroys, then a pending scene load
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  size_t LiveComponentCount() const { return liveComponents_; }

 private:
  friend class Object;
  friend class Component;

  void Register(Component& component);
  void Unregister(Component& component);
  void QueueStart(Component& component);
  template <class Fn>
  void ForEachReceiving(Fn&& fn);
  void ForEachComponent(const std::function<void(Component&)>& fn);
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void SwitchScene(const std::string& name);
  void StartSceneRoutine(const std::string& name, std::shared_ptr<AsyncOperation> op);
  void FinishSceneRoutine();
  void MarkActiveQuietly(Object& object);
  bool HasScene(const std::string& name) const { return scenes_.count(name) || sceneRoutines_.count(name); }

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<Component*> registry_;  // every live component; slots of gone ones are null
  size_t liveComponents_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, SceneRoutine> sceneRoutines_;
  RoutineHandle building_;                        // the scene routine at work
  std::shared_ptr<AsyncOperation> buildingOp_;    // its load, completed when the scene loads
  // Components added to the scene being built, in order, and whether their object was switched
  // on (up to the scene) when they were added: a build in one call would have woken them then.
  struct BuildEntry {
    Ref<Component> component;
    bool wokeWhenAdded;
  };
  std::vector<BuildEntry> buildOrder_;
  std::map<std::string, TemplateBuilder> templates_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingSceneOp_;
  int pendingSceneFrames_ = 0;
  bool tearingDown_ = false;
};

}  // namespace eng
