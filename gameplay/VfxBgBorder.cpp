#include "gameplay/VfxBgBorder.h"

#include <iterator>
#include <string>

#include "engine/present/Camera.h"
#include "gameplay/content/GameEffects.h"
#include "engine/present/particles/ParticleSystem.h"

namespace vFx {

namespace {
using AnchorType = nGrid::AnchorPointWorldSpace::AnchorType;
// Where the emitters sit on the view: the border bar on the bottom edge, a side bar on each side.
constexpr AnchorType kAnchorTypes[] = {AnchorType::Bot, AnchorType::Left, AnchorType::Right};
}  // namespace

void VfxBgBorder::Init() {
  auto& world = GetObject().GetWorld();
  for (size_t i = 0; i < std::size(kAnchorTypes); ++i) {
    auto& object = world.CreateObject("Anchor" + std::to_string(i), &GetObject());
    auto& anchor = object.AddComponent<nGrid::AnchorPointWorldSpace>();
    anchor.anchorType = kAnchorTypes[i];
    auto& effect = object.AddComponent<eng::ParticleSystem>();
    effect.LoadSettings(i == 0 ? nContent::effects::kBorderFlash : nContent::effects::kBorderFlashSide);
    anchors.push_back(&anchor);
    if (i == 0)
      vfxBgBorder = &effect;
    else
      vfxSide.push_back(&effect);
  }
}

void VfxBgBorder::Start() { mainCamera = eng::Camera::Main(); }

void VfxBgBorder::TriggerVfx() {
  if (!mainCamera) mainCamera = eng::Camera::Main();
  if (!mainCamera) return;
  // The camera may have moved or zoomed since the last flash.
  for (auto* anchor : anchors)
    if (anchor) anchor->Anchor();
  const float width = mainCamera->VisibleWidth() + 2;
  const float height = mainCamera->VisibleHeight() + 2;
  if (vfxBgBorder) vfxBgBorder->SetStartSizeMultiplierX(width);
  for (auto* side : vfxSide) side->SetStartSizeMultiplierX(height);
  if (vfxBgBorder) vfxBgBorder->Play();
  for (auto* side : vfxSide) side->Play();
  ++triggered_;
}

}  // namespace vFx
