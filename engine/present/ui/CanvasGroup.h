#pragma once
// Settings for a whole branch of the UI: everything at and below the group's object.
//   alpha        - multiplies the opacity of everything below (groups inside groups multiply);
//   interactable - when off, nothing below reacts to the pointer and taps pass through to
//                  whatever lies underneath (other UI or the world);
//   blocksTaps   - when off, the branch is see-through for taps (it still draws and its
//                  buttons keep their state).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksTaps() const { return blocksTaps_; }
  void SetBlocksTaps(bool blocks) { blocksTaps_ = blocks; }

  // The combined settings of every enabled group from `object` up to the top of the hierarchy.
  struct Combined {
    float alpha = 1;
    bool interactable = true;
    bool blocksTaps = true;
  };
  static Combined Above(const Object& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksTaps_ = true;
};

// Fades the group; the tween targets the group, so KillTarget(&group) stops it.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace eng
