#pragma once
// Twelve runners at fixed points of the engine's frame, where any object can register a callback
// without being a scene component:
//
//   PreTime / PostTime                        around the time advance
//   PreInitialization / PostInitialization    first and last of the initialization phase   (one-shot)
//   PreStartup / PostStartup                  around the first-frame Start calls            (one-shot)
//   PreFixedStep / PostFixedStep              around the FixedUpdate calls, each fixed step
//   PreFrame / PostFrame                      around the Update calls
//   PreLateFrame / PostLateFrame              around the LateUpdate calls
//
// A one-shot runner empties itself after each run: what is registered there runs once, at the
// next occurrence of its point. Items run in registration order; a target is registered at most
// once per runner (a second registration is ignored, whatever its action). Items added or removed
// during a run do not change that run. Main thread only.
//
// GameLoop::Init installs the runners into the engine's frame once per engine (a fresh engine
// after a reset gets fresh, empty runners); quitting empties them and disposes every target that
// was registered with a dispose operation.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Vantor {

enum class LoopTiming {
  PreTime = 0,
  PostTime = 1,
  PreInitialization = 2,
  PostInitialization = 3,
  PreStartup = 4,
  PostStartup = 5,
  PreFixedStep = 6,
  PostFixedStep = 7,
  PreFrame = 8,
  PostFrame = 9,
  PreLateFrame = 10,
  PostLateFrame = 11,
};
inline constexpr size_t kLoopTimingCount = 12;

// Something that releases what it holds when the game loop lets it go.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Hooks that GameLoop::Register(target) finds on a target, each at its timing.
class IInitialize {
 public:
  virtual ~IInitialize() = default;
  virtual void OnInitialize() = 0;  // PreInitialization
};
class IPostInitialize {
 public:
  virtual ~IPostInitialize() = default;
  virtual void OnPostInitialize() = 0;  // PostInitialization
};
class IStartup {
 public:
  virtual ~IStartup() = default;
  virtual void OnStartup() = 0;  // PreStartup
};
class IPostStartup {
 public:
  virtual ~IPostStartup() = default;
  virtual void OnPostStartup() = 0;  // PostStartup
};
class IFixedStep {
 public:
  virtual ~IFixedStep() = default;
  virtual void OnFixedStep() = 0;  // PreFixedStep
};
class IPostFixedStep {
 public:
  virtual ~IPostFixedStep() = default;
  virtual void OnPostFixedStep() = 0;  // PostFixedStep
};
class IFrame {
 public:
  virtual ~IFrame() = default;
  virtual void OnFrame() = 0;  // PreFrame
};
class IPostFrame {
 public:
  virtual ~IPostFrame() = default;
  virtual void OnPostFrame() = 0;  // PostFrame
};
class ILateFrame {
 public:
  virtual ~ILateFrame() = default;
  virtual void OnLateFrame() = 0;  // PreLateFrame
};
class IPostLateFrame {
 public:
  virtual ~IPostLateFrame() = default;
  virtual void OnPostLateFrame() = 0;  // PostLateFrame
};

struct LoopItem {
  const void* target = nullptr;
  std::function<void()> action;
};

class LoopRunner {
 public:
  explicit LoopRunner(bool autoClear = false) : autoClear_(autoClear) {}

  // Ignored when the target is already registered here.
  void Register(const void* target, std::function<void()> action);
  void Unregister(const void* target);
  bool Contains(const void* target) const { return byTarget_.count(target) > 0; }
  void Clear();
  // Runs every item in registration order over a copy of the list; an item that throws is
  // logged and the others still run. A one-shot runner empties itself afterwards.
  void Run();

  size_t ItemCount() const { return items_.size(); }
  bool AutoClear() const { return autoClear_; }

 private:
  std::vector<std::shared_ptr<const LoopItem>> items_;
  std::unordered_map<const void*, std::shared_ptr<const LoopItem>> byTarget_;
  bool autoClear_;
};

class GameLoop {
 public:
  static void Init();
  static bool IsInitialized();

  // Registers `action` at `timing` under `target`'s identity (its whole object, whatever base
  // it is reached through). A target that is IDisposable has its Dispose recorded, called when
  // it is unregistered from the whole loop or at quit.
  template <class T>
  static void Register(T* target, std::function<void()> action, LoopTiming timing) {
    RegisterItem(Identity(target), std::move(action), timing, AsDisposable(target));
  }
  // A method of an object, the object being the target.
  template <class T>
  static void Register(T* target, void (T::*method)(), LoopTiming timing) {
    Register(target, [target, method] { (target->*method)(); }, timing);
  }
  // Every hook interface (IInitialize ... IPostLateFrame) the target implements, at its timing.
  template <class T>
  static void Register(T& target) {
    static_assert(std::is_polymorphic_v<T>, "the hooks are found through the target's interfaces");
    const void* id = Identity(&target);
    IDisposable* disposable = AsDisposable(&target);
    auto hook = [&](auto* face, auto call, LoopTiming timing) {
      if (face) RegisterItem(id, [face, call] { call(face); }, timing, disposable);
    };
    hook(dynamic_cast<IInitialize*>(&target), [](IInitialize* f) { f->OnInitialize(); }, LoopTiming::PreInitialization);
    hook(dynamic_cast<IPostInitialize*>(&target), [](IPostInitialize* f) { f->OnPostInitialize(); },
         LoopTiming::PostInitialization);
    hook(dynamic_cast<IStartup*>(&target), [](IStartup* f) { f->OnStartup(); }, LoopTiming::PreStartup);
    hook(dynamic_cast<IPostStartup*>(&target), [](IPostStartup* f) { f->OnPostStartup(); }, LoopTiming::PostStartup);
    hook(dynamic_cast<IFixedStep*>(&target), [](IFixedStep* f) { f->OnFixedStep(); }, LoopTiming::PreFixedStep);
    hook(dynamic_cast<IPostFixedStep*>(&target), [](IPostFixedStep* f) { f->OnPostFixedStep(); },
         LoopTiming::PostFixedStep);
    hook(dynamic_cast<IFrame*>(&target), [](IFrame* f) { f->OnFrame(); }, LoopTiming::PreFrame);
    hook(dynamic_cast<IPostFrame*>(&target), [](IPostFrame* f) { f->OnPostFrame(); }, LoopTiming::PostFrame);
    hook(dynamic_cast<ILateFrame*>(&target), [](ILateFrame* f) { f->OnLateFrame(); }, LoopTiming::PreLateFrame);
    hook(dynamic_cast<IPostLateFrame*>(&target), [](IPostLateFrame* f) { f->OnPostLateFrame(); },
         LoopTiming::PostLateFrame);
  }

  // From one runner; does not dispose.
  template <class T>
  static void Unregister(T* target, LoopTiming timing) {
    UnregisterItem(Identity(target), timing);
  }
  // From all twelve runners, then disposes the target if it was recorded.
  template <class T>
  static void Unregister(T* target) {
    UnregisterAll(Identity(target));
  }

  // Empties every runner, then disposes every recorded target. Runs by itself when the game quits.
  static void Quit();

  static LoopRunner& Runner(LoopTiming timing);
  static size_t DisposableCount();

 private:
  template <class T>
  static const void* Identity(T* target) {
    if constexpr (std::is_polymorphic_v<T>)
      return target ? dynamic_cast<const void*>(target) : nullptr;
    else
      return target;
  }
  template <class T>
  static IDisposable* AsDisposable(T* target) {
    if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<IDisposable*>(target);
    else
      return nullptr;
  }

  static void RegisterItem(const void* target, std::function<void()> action, LoopTiming timing,
                           IDisposable* disposable);
  static void UnregisterItem(const void* target, LoopTiming timing);
  static void UnregisterAll(const void* target);
};

}  // namespace Vantor
