/*
 * Small components that share no state and do their work inside engine callbacks. Their public
 * fields are read at each call, so a changed value counts from the next one on. Tablet scaling is
 * the exception to watch: it is applied in Awake, so its ratio must be set before then.
 */
#include "ui/toolkit/SceneTools.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Display.h"
#include "engine/present/Drawable.h"

namespace lib::tarn {

void GridWithTransformedChildren::Arrange() {
  eng::Object& self = GetObject();
  if (self.ChildCount() == 0) {
    eng::Log::Warning("No child objects found to arrange in the grid.");
    return;
  }
  // At least one column, since the column count is a divisor below.
  const int columns = std::max(gridSize.x, 1);
  const int rows = std::max(gridSize.y, 1);
  const eng::Vec3 centre = GetTransform().Position();
  for (size_t i = 0; i < self.ChildCount(); ++i) {
    eng::Object* child = self.Child(i);
    const int column = int(i) % columns;
    const int row = int(i) / columns;
    // Offsets are symmetric about the centre: three columns give -1, 0, 1 and two give -0.5, 0.5,
    // times the spacing. Children beyond the last row are still placed, further down.
    const float x = (float(column) - float(columns - 1) / 2) * spacing;
    const float y = (float(rows - 1) / 2 - float(row)) * spacing;
    eng::Transform& t = child->GetTransform();
    t.SetPosition({centre.x + x, centre.y + y, t.Position().z});
  }
}

bool ScaleOnIpadDevice::IsTabletScreen(int widthPixels, int heightPixels, float dotsPerInch) {
  // Written as !(x > 0) so that a NaN density is refused too.
  if (widthPixels <= 0 || heightPixels <= 0 || !(dotsPerInch > 0)) return false;
  const double w = widthPixels, h = heightPixels;
  const double diagonalInches = std::sqrt(w * w + h * h) / dotsPerInch;
  const int longer = std::max(widthPixels, heightPixels), shorter = std::min(widthPixels, heightPixels);
  // The integer division accepts sides with a ratio below 2: 2048 x 1536 gives 1, 2400 x 1080
  // gives 2. At 264 dpi the first has a diagonal of about 9.7 inches and passes.
  return diagonalInches > 6.5 && longer / shorter == 1;
}

void ScaleOnIpadDevice::Awake() {
  if (!IsTabletScreen(eng::Display::Width(), eng::Display::Height(), eng::Display::Dpi())) return;
  eng::Transform& t = GetTransform();
  t.SetLocalScale(t.LocalScale() * scaleRatio);
}

void FollowTransform::LateUpdate() {
  eng::Object* target = following.Get();
  if (!target) {
    // A target assigned after this has no effect until the component is enabled again.
    SetEnabled(false);
    return;
  }
  GetTransform().SetPosition(target->GetTransform().Position());
}

void StayInAngle::LateUpdate() { GetTransform().SetRotation(eulerAngle.z); }

void Rotater::FixedUpdate() {
  if (!isRotating) return;
  eng::Transform& t = GetTransform();
  // Kept within one turn so a long spin does not lose precision.
  t.SetLocalRotation(std::fmod(t.LocalRotation() + rps * 360.0f * eng::Time::FixedDeltaTime(), 360.0f));
}

void DisableRendererOnStart::Start() {
  if (auto* renderer = GetObject().GetComponent<eng::Drawable>()) renderer->SetEnabled(false);
}

}  // namespace lib::tarn
