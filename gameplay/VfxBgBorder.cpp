#include "gameplay/VfxBgBorder.h"

#include "engine/present/Camera.h"
#include "gameplay/content/GameEffects.h"
#include "engine/present/particles/ParticleSystem.h"

namespace vFx {

namespace {
// Viewport points the anchors follow: the bottom edge, the left side and the right side.
constexpr eng::Vec2 kAnchorViewport[] = {{0.5f, 0}, {0, 0.5f}, {1, 0.5f}};
}  // namespace

void VfxBgBorder::Init() {
  auto& world = GetObject().GetWorld();
  for (int i = 0; i < 3; ++i) {
    auto& anchor = world.CreateObject("Anchor" + std::to_string(i), &GetObject());
    auto& effect = anchor.AddComponent<eng::ParticleSystem>();
    effect.LoadSettings(i == 0 ? nContent::effects::kBorderFlash : nContent::effects::kBorderFlashSide);
    anchors.push_back(&anchor);
    if (i == 0)
      vfxBgBorder = &effect;
    else
      vfxSide.push_back(&effect);
  }
}

void VfxBgBorder::Start() { mainCamera = eng::Camera::Main(); }

void VfxBgBorder::PlaceAnchors() {
  if (!mainCamera) return;
  for (size_t i = 0; i < anchors.size() && i < 3; ++i) {
    const eng::Vec3 p = mainCamera->ViewportToWorld(kAnchorViewport[i]);
    anchors[i]->GetTransform().SetPosition({p.x, p.y, 0});
  }
}

void VfxBgBorder::TriggerVfx() {
  if (!mainCamera) mainCamera = eng::Camera::Main();
  if (!mainCamera) return;
  PlaceAnchors();
  const float width = mainCamera->VisibleWidth() + 2;
  const float height = mainCamera->VisibleHeight() + 2;
  if (vfxBgBorder) vfxBgBorder->SetStartSizeMultiplierX(width);
  for (auto* side : vfxSide) side->SetStartSizeMultiplierX(height);
  if (vfxBgBorder) vfxBgBorder->Play();
  for (auto* side : vfxSide) side->Play();
  ++triggered_;
}

}  // namespace vFx
