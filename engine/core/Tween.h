#pragma once
// Tweens: value animations with a duration, an ease, a delay, loops and a completion callback,
// all advanced by the tween system once per frame (after the per-frame updates).
//
//   auto& tweens = eng::TweenSystem::Instance();
//   tweens.To([&] { return volume; }, [&](float v) { volume = v; }, 0.1f, 1.0f)
//       .SetEase(eng::Ease::Linear)
//       .SetTarget(&musicSource)
//       .OnComplete([] { ... });
//   tweens.KillTarget(&musicSource);  // cancels it, no callback
//
// A tween reads its start value when it begins (after its delay), not when it is built.
// Handles are small values naming a tween by slot and serial: once the tween has ended or was
// killed every handle operation does nothing and the queries answer "not active".
// A tween whose target is a Trackable is dropped without a word, and without touching the
// target, as soon as the target is gone.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

enum class LoopType {
  Restart,  // every loop runs from start to end
  Yoyo,     // odd loops run back from end to start
};

constexpr int kInfiniteLoops = -1;

// What a tween animates. Builders make these; a custom kind of tween can derive one and hand
// it to TweenSystem::Start.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Called once, the first time the tween runs after its delay: read the start value here.
  // `relative` asks that the end be taken as an offset from the start.
  virtual void Begin(bool relative) { (void)relative; }
  // Apply the eased progress: 0 is the start, 1 the end; overshooting eases go beyond.
  virtual void Apply(float progress) = 0;
  // Whether the start value is known before Begin (so rewinding can put it back).
  virtual bool KnowsStart() const { return false; }
};

class TweenSystem;

// Handle of one tween. Settings return the handle, so they chain.
class Tween {
 public:
  Tween() = default;  // names no tween

  Tween SetEase(Ease ease) const;
  Tween SetDelay(float seconds) const;
  // count: number of runs (1 = play once); kInfiniteLoops (-1) never ends; 0 counts as 1.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // true: runs on real time, unaffected by the time scale; false (default): scaled time.
  Tween SetUpdate(bool unscaled) const;
  // The key KillTarget/PauseTarget/PlayTarget find the tween by. A Trackable target also
  // ends the tween silently when it is destroyed.
  Tween SetTarget(const void* key) const;
  Tween SetTarget(const Trackable* object) const;
  Tween SetTarget(std::nullptr_t) const { return SetTarget(static_cast<const void*>(nullptr)); }
  // The end value is an offset from the start value.
  Tween SetRelative(bool relative = true) const;
  // false: the tween stays after completing (at its end, paused) so it can be restarted.
  Tween SetAutoKill(bool autoKill) const;
  // Called once each time the tween completes (never after a kill without completion).
  Tween OnComplete(std::function<void()> callback) const;
  // Called after every step that moved the value.
  Tween OnUpdate(std::function<void()> callback) const;

  // Ends the tween. With `complete`, first jumps to the end and calls OnComplete (unless it
  // already completed).
  void Kill(bool complete = false) const;
  // Back to the start (delay included) and playing.
  void Restart() const;
  // Back to the start and paused.
  void Rewind() const;
  void Pause() const;
  void Play() const;

  bool IsActive() const;    // exists (not killed, not ended)
  bool IsPlaying() const;   // active, not paused and not yet complete
  bool IsComplete() const;  // reached its end (only seen with SetAutoKill(false))
  // Seconds played after the delay, loops included.
  float Elapsed() const;
  float Duration() const;  // one loop
  float Delay() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
  uint32_t slot_ = 0;
  uint64_t serial_ = 0;  // 0: no tween
};

class TweenSystem {
 public:
  static TweenSystem& Instance();

  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem();

  // Advances every tween by this frame's time (scaled or real, per tween).
  void Update();
  // Drops every tween without callbacks (engine reset).
  void Clear();
  // Tweens alive (playing or paused).
  size_t ActiveCount() const { return liveCount_; }

  // Builders: tween a value from its current value (read by `getter` when the tween begins)
  // to `end`, writing it through `setter`.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // Builders with an explicit start value.
  Tween FromTo(std::function<void(float)> setter, float start, float end, float duration);
  Tween FromTo(std::function<void(Vec3)> setter, Vec3 start, Vec3 end, float duration);
  Tween FromTo(std::function<void(Color)> setter, Color start, Color end, float duration);
  // A tween of its own eased progress (0 to 1), for anything else that moves over time.
  Tween Progress(std::function<void(float)> apply, float duration);
  // A tween of a custom driver.
  Tween Start(std::unique_ptr<TweenDriver> driver, float duration);

  // Every tween of a target (a key or an object).
  void KillTarget(const void* key, bool complete = false);
  void KillTarget(const Trackable* object, bool complete = false) { KillTarget(Key(object), complete); }
  void PauseTarget(const void* key);
  void PauseTarget(const Trackable* object) { PauseTarget(Key(object)); }
  void PlayTarget(const void* key);
  void PlayTarget(const Trackable* object) { PlayTarget(Key(object)); }
  // Number of active tweens of a target.
  size_t CountTarget(const void* key) const;
  size_t CountTarget(const Trackable* object) const { return CountTarget(Key(object)); }

 private:
  friend class Tween;
  TweenSystem() = default;
  enum class SlotState : uint8_t { Free, Live, Dead };

  struct Slot {
    uint64_t serial = 0;  // matches the handles of the tween now in this slot; 0 once it ended
    uint32_t index = 0;   // own position in slots_
    SlotState state = SlotState::Free;
    bool playing = true;
    bool begun = false;
    bool complete = false;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    double time = 0;  // seconds since start or restart, delay included
    const void* target = nullptr;
    std::shared_ptr<bool> targetAlive;  // set when the target is a Trackable
    std::unique_ptr<TweenDriver> driver;
    // Shared so a callback that replaces itself (or kills its tween) never frees the code it runs.
    std::shared_ptr<const std::function<void()>> onComplete;
    std::shared_ptr<const std::function<void()>> onUpdate;
  };

  // Marks user code running (callbacks, setters): killed tweens keep their storage until the
  // outermost scope ends, so nothing a callback does can free what is executing.
  class DispatchScope {
   public:
    explicit DispatchScope(TweenSystem& system) : system_(system) { ++system_.dispatchDepth_; }
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    TweenSystem& system_;
  };

  static const void* Key(const Trackable* object) { return static_cast<const void*>(object); }

  Slot* Find(const Tween& handle);
  const Slot* Find(const Tween& handle) const;
  Tween Create(std::unique_ptr<TweenDriver> driver, float duration);
  void Step(Slot& slot, float dt);
  // Begins if due and applies the value for the current time; may complete the tween.
  void Advance(Slot& slot);
  void FinishAndNotify(Slot& slot, bool kill);
  void Kill(Slot& slot, bool complete);
  void Restart(Slot& slot, bool play);
  void MarkDead(Slot& slot);
  void Release(Slot& slot);
  void ReleasePending();
  void Compact();
  static bool TargetGone(const Slot& slot) { return slot.targetAlive && !*slot.targetAlive; }
  static bool Running(const Slot& slot, uint64_t serial) {
    return slot.serial == serial && slot.state == SlotState::Live && !TargetGone(slot);
  }
  static bool Endless(const Slot& slot) { return slot.loops < 0 && slot.duration > 0; }
  static double TotalDuration(const Slot& slot);
  static float ProgressAt(const Slot& slot, double played);
  static float FinalProgress(const Slot& slot);

  std::deque<Slot> slots_;             // stable addresses: callbacks may add tweens mid-update
  std::vector<uint32_t> active_;       // slots in use, in creation order (the update order)
  std::vector<uint32_t> free_;         // slots ready for reuse
  std::vector<uint32_t> pendingRelease_;  // killed while user code ran
  uint64_t nextSerial_ = 1;
  size_t liveCount_ = 0;
  int dispatchDepth_ = 0;
};

}  // namespace eng
