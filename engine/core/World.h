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
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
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

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<Component*> registry_;  // every live component; slots of gone ones are null
  size_t liveComponents_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, TemplateBuilder> templates_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingSceneOp_;
  int pendingSceneFrames_ = 0;
  bool tearingDown_ = false;
};

}  // namespace eng
