/*
 * Injects taps at the centre of their target, in world coordinates for tubes and screen
 * coordinates for buttons.
 */
#include "app/game/Taps.h"

#include "engine/present/Input.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/Tube.h"

namespace game {

void TapTube(const nGameplay::Tube& tube) {
  // Without a collider, zero-size bounds put the tap at the tube's own position.
  const eng::Bounds bounds = tube.collider ? tube.collider->WorldBounds() : eng::Bounds{tube.GetTransform().Position(), {}};
  eng::Input::InjectTapWorld(bounds.center.xy());
}

bool TapButton(const eng::Object* button) {
  if (!button || !button->ActiveInHierarchy()) return false;
  const auto* rect = button->GetComponent<eng::UIRect>();
  if (!rect) return false;
  eng::Input::InjectTap(rect->ScreenRect().Center());
  return true;
}

}  // namespace game
