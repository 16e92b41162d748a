#pragma once
// TweenAnimation: one authored tween carried by a scene object (a panel's show or hide step,
// a pulsing badge). Its settings are an eng::TweenRecord:
//   id        - the group it plays with ("show", "hide", ...);
//   target    - object path below the owner ("Frame/Title"), empty for the owner itself;
//   kind      - what it animates on that object:
//                 Move       the world position (a UI element's pivot in the world),
//                 LocalMove  the position in the parent (a UI element's anchored position),
//                 Scale      the local scale, Rotate the rotation (degrees),
//                 Color      a UI graphic's or sprite's colour,
//                 Fade       a CanvasGroup's alpha, else a UI graphic's or sprite's alpha,
//                 Fill       a UI image's fill amount, Volume an audio source's volume,
//                 CameraSize a camera's half-height, Float the floatGetter/floatSetter pair;
//   from/to, relative, delay, duration, ease, loops, loopType;
//   active    - inactive animations are left out of groups;
//   onComplete- the name of the completion event, for scene code that binds events by name.
// The tween targets this component: destroying it drops the tween silently. A target object
// that is missing, or lacks what the kind animates, is logged and the tween only keeps time,
// so whoever waits for its completion still gets it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Tween.h"
#include "engine/core/TweenRecord.h"
#include "engine/present/ui/UIEvent.h"

namespace lib::tarn::UI::Tween {

class TweenAnimation : public eng::Component {
 public:
  TweenAnimation() = default;
  explicit TweenAnimation(eng::TweenRecord settings) : record(std::move(settings)) {}

  eng::TweenRecord record;
  bool autoCreate = true;     // build the tween when the component starts
  bool autoPlay = true;       // play it as soon as it is built (off: it waits paused)
  bool autoKill = true;       // let it go once complete (off: it stays to be restarted)
  bool unscaledTime = false;  // run on real time, unaffected by the time scale
  // Raised each time the tween completes.
  eng::UIEvent<> onComplete;
  // The value a Float animation moves.
  std::function<float()> floatGetter;
  std::function<void(float)> floatSetter;

  const std::string& Id() const { return record.id; }
  bool IsActiveFlag() const { return record.active; }
  float Delay() const { return record.delay; }
  float Duration() const { return record.duration; }
  // Delay plus every run of the tween (endless ones count one run).
  float TotalTime() const;

  // Animate this object instead of the record's target path.
  void SetTargetObject(eng::Object* target) { targetOverride_ = target; }
  // The object the tween animates: the override, the record's path below the owner, or the
  // owner; null when the path leads nowhere.
  eng::Object* ResolveTarget() const;

  // Builds the tween unless one is alive; paused when autoPlay is off.
  void CreateTween();
  // From the start (delay included) and playing; builds the tween first when needed.
  void Restart();
  void Play();
  void Pause();
  // Back to the start, paused.
  void Rewind();
  void Kill(bool complete = false);
  bool HasTween() const { return tween_.IsActive(); }
  bool IsPlaying() const { return tween_.IsPlaying(); }
  eng::Tween Handle() const { return tween_; }

  void Start() override;
  void OnDestroy() override;

  // One component per record on `owner`, in record order.
  static std::vector<TweenAnimation*> AddFromRecords(eng::Object& owner, const std::vector<eng::TweenRecord>& records);

 private:
  eng::Tween Build(eng::Object* target);
  eng::Tween KeepTime(const std::string& why);

  eng::Ref<eng::Object> targetOverride_;
  eng::Tween tween_;
};

}  // namespace lib::tarn::UI::Tween
