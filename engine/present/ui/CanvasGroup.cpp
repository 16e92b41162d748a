/*
 * Combines the enabled groups from an object up to the root, and fades a single group through a
 * tween.
 */
#include "engine/present/ui/CanvasGroup.h"

namespace eng {

CanvasGroup::Combined CanvasGroup::Above(const Object& object) {
  Combined combined;
  for (const Object* o = &object; o; o = o->Parent())
    for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a flag turned off by one group stays off.
      combined.alpha *= group->Alpha();
      combined.interactable = combined.interactable && group->Interactable();
      combined.blocksTaps = combined.blocksTaps && group->BlocksTaps();
    }
  return combined;
}

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
  CanvasGroup* g = &group;
  return TweenSystem::Instance()
      .To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration)
      .SetTarget(static_cast<const Trackable*>(g));
}

}  // namespace eng
